#!/usr/bin/env python3
"""Writes the skin screens' templates: the store with its tiles and page
dots, the nine chests with their cards, the skin offer, and the free-skin
gauge pieces of the finish screen (content/templates/ui/).

    python3 tools/skins/make_screens.py      (from the repository root)

Layouts are for the 1080 x 1920 reference canvas. The files are committed.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
UI = os.path.join(ROOT, "content", "templates", "ui")


def rect(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax or amin),
                                                "anchoredPosition": list(pos), "sizeDelta": list(size),
                                                "pivot": list(pivot)}}


def full():
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}


def image(sprite="", color="#ffffff", sliced=0, raycast=True, aspect=False, sprite_aspect=None):
    f = {"sprite": sprite, "color": color}
    if sprite_aspect:
        f["spriteAspect"] = sprite_aspect
    if sliced:
        f.update({"type": "Sliced", "border": sliced, "borderUv": 0.375})
    if not raycast:
        f["raycastTarget"] = False
    if aspect:
        f["preserveAspect"] = True
    return {"type": "Image", "fields": f}


def label(text, size=56, key=True, color=None, align=None, pressable=False):
    # A label takes presses only where it is a text control's own face.
    f = {"text": text, "fontSize": size, "raycastTarget": pressable}
    if color:
        f["color"] = color
    if align:
        f["alignment"] = align
    b = [{"type": "Label", "fields": f}]
    if key:
        b.append({"type": "LocalizedText"})
    return b


def fit(behaviours, smallest=26):
    """A label that shrinks to its rectangle instead of running past it."""
    behaviours[0]["fields"].update({"autoSize": True, "fontSizeMin": smallest, "wrap": False})
    return behaviours


def obj(name, behaviours, children=None, oid=None, active=True):
    o = {"name": name, "behaviours": behaviours}
    if children:
        o["children"] = children
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    return o


def button(name, pos, size, sprite, text, amin=(0.5, 0.5), oid=None, key=True, size_text=56, active=True,
           icon=None, button_fields=None):
    children = [obj("Label", [full()] + label(text, size_text, key))]
    if icon:
        children.insert(0, obj("Icon", [rect((-size[0] / 2 + 70, 0), (80, 80)), image(icon, raycast=False, aspect=True)]))
        children[1]["behaviours"][0] = rect((40, 0), (size[0] - 120, size[1]), (0.5, 0.5))
    b = {"type": "Button"}
    if button_fields:
        b["fields"] = button_fields
    return obj(name, [rect(pos, size, amin), image(sprite, sliced=60), b], children, oid, active)


# The light rays behind a skin on show turn slowly, so the highlight is alive.
RAYS_TURN = {"type": "ConstantRotation", "fields": {"speed": 24, "axis": [0, 0, 1]}}


def write(name, tree, comment):
    os.makedirs(UI, exist_ok=True)
    with open(os.path.join(UI, name + ".json"), "w") as f:
        f.write("// " + comment + "\n// Made by tools/skins/make_screens.py; edit the tool, not this file.\n")
        f.write(json.dumps(tree, indent=1) + "\n")


def skin_tile():
    tile = obj("Tile", [full(), image("panel_inner", "#ffffff", sliced=40)], [
        obj("Outline", [rect((0, 0), (12, 12), (0, 0), (1, 1)), image("ui_round", "#ffffff60", sliced=40, raycast=False)],
            oid="outline"),
        obj("Selected", [rect((0, 0), (16, 16), (0, 0), (1, 1)), image("ui_round", "#5ee07a", sliced=40, raycast=False)],
            [obj("Check", [rect((-26, -26), (64, 64), (1, 1)), image("icon_check", raycast=False, aspect=True)])],
            oid="selected", active=False),
        obj("Icon", [rect((0, 6), (-24, -24), (0, 0), (1, 1)), image("", raycast=False, aspect=True)], oid="icon"),
        obj("New", [rect((-40, -24), (110, 54), (1, 1)), image("badge", "#ff5a7a", raycast=False)],
            [obj("Label", [full()] + label("store_new", 34))], oid="new", active=False),
        # Prices sit on a plate at the foot of the tile, clear of the lock badge
        # (upper right) and readable on the light and the dark tiles alike; the
        # crystal hangs over the plate's left end like a tag.
        obj("Cost", [rect((10, 10), (150, 52), (0.5, 0), pivot=(0.5, 0)),
                     image("ui_round", "#ffffff", sliced=26, raycast=False)]
            + fit(label("0", 40, key=False, color="#3a2f90")),
            [obj("Crystal", [rect((-6, 0), (48, 48), (0, 0.5)), image("crystal", raycast=False, aspect=True)])],
            oid="cost", active=False),
        obj("Skips", [rect((36, -30), (90, 50), (0, 1))] + label("x0", 38, key=False, color="#ffd54a"),
            oid="skips", active=False),
        obj("Price", [rect((0, 10), (170, 52), (0.5, 0), pivot=(0.5, 0)),
                      image("ui_round", "#1b2048", sliced=26, raycast=False)]
            + fit(label("", 36, key=False, color="#ffd54a")),
            oid="price", active=False),
    ])
    root = obj("Skin Tile", [rect((0, 0), (270, 270)), {"type": "Button", "fields": {"targetGraphic": {"ref": "tile"}}},
                             {"type": "SkinStoreButton", "fields": {
                                 "root": {"ref": "tile"}, "skinIconRenderer": {"ref": "icon"},
                                 "activeColor": "#ffffff", "inactiveColor": "#b9bfd3", "lockedSkinSprite": "icon_lock",
                                 "newSkinIndicator": {"ref": "new"}, "selectedIndicator": {"ref": "selected"},
                                 "outlineImage": {"ref": "outline"}, "costText": {"ref": "cost"},
                                 "skipsCountText": {"ref": "skips"}, "iapCostText": {"ref": "price"}}}], [tile])
    tile["id"] = "tile"
    write("SkinTile", root, "One skin tile of the store and of the finish screen's won skin.")


def fix_cost_plate(tree):
    """SkinStoreButton shows or hides the cost label's own object; the plate
    around it follows because the label is the plate here."""
    return tree


# The tab shown cannot be pressed but must not look faded: the screen tints the
# other tabs instead.
TAB = {"disabledAlpha": 1}


def store():
    tiles = []
    for k in range(9):
        x = [-270, 0, 270][k % 3]
        # Rows kept clear of the page's title above and the page dots below, with a
        # selected tile's frame or the roulette's around them.
        y = [835, 595, 355][k // 3]
        tiles.append({"id": "slot%d" % k, "template": "SkinTile", "name": "Slot %d" % (k + 1),
                      "fields": {"RectTransform": rect((x, y), (230, 230), (0.5, 0))["fields"]}})
    # The tab's default skin (bricks and trails as they come), in the margin
    # beside the middle row.
    tiles.append({"id": "defaultTile", "template": "SkinTile", "name": "Default Skin",
                  "fields": {"RectTransform": rect((-465, 600), (130, 130), (0.5, 0))["fields"]}})
    content = obj("Content", [full()], [
        obj("Shade", [rect((0, 520), (0, 1040), (0, 0), (1, 0)), image("panel", "#f4f6ffe8", sliced=80)]),
        obj("Title", [rect((0, -110), (700, 110), (0.5, 1))] + label("store_title", 90)),
        button("Back Button", (100, -110), (140, 140), "button_round_grey", "", (0, 1), oid="back",
               button_fields={"backKey": True}),
        button("Bricks Tab", (-330, 1110), (310, 110), "button_blue", "store_tab_bricks", (0.5, 0), oid="tabBricks",
               size_text=46, button_fields=TAB),
        button("Saws Tab", (0, 1110), (310, 110), "button_blue", "store_tab_saws", (0.5, 0), oid="tabSaws",
               size_text=46, button_fields=TAB),
        button("Trails Tab", (330, 1110), (310, 110), "button_blue", "store_tab_trails", (0.5, 0), oid="tabTrails",
               size_text=46, button_fields=TAB),
        obj("Rarity", [rect((0, 1004), (800, 70), (0.5, 0))] + label("store_rarity_common", 54, key=False,
                                                                    color="#4a3fa0"), oid="rarity"),
        # Drawn before the tiles and larger than one: the frame around the tile
        # the roulette points at.
        obj("Roulette", [rect((0, 0), (262, 262)), image("ui_round", "#ffc400", sliced=50, raycast=False)],
            oid="roulette", active=False),
    ] + tiles + [
        obj("Page Dots", [rect((0, 198), (900, 50), (0.5, 0)),
                          {"type": "HorizontalLayoutGroup", "fields": {"spacing": 18, "childAlignment": "Center"}}],
            oid="dots"),
        button("Unlock Random Button", (-150, 100), (560, 130), "button_green", "", (0.5, 0), oid="random", key=False,
               icon="crystal"),
        obj("Note", [rect((0, 100), (960, 130), (0.5, 0))] + label("", 46, key=False, color="#4a3fa0"), oid="note",
            active=False),
        button("Crystals Ad Button", (330, 100), (300, 130), "button_orange", "store_get_crystals", (0.5, 0), oid="ads",
               size_text=42, icon="icon_ad"),
        obj("Chest", [full(), image("", "#0d1030d0"), {"type": "Animator", "fields": {"controller": "store_chest"}}], [
            obj("Panel", [rect((0, 80), (760, 900)), image("panel", sliced=80)], [
                obj("Chest Icon", [rect((0, 250), (260, 260)), image("icon_chest", raycast=False, aspect=True)]),
                obj("Skin", [rect((0, -40), (320, 320)), image("", raycast=False, aspect=True)], oid="chestSkin"),
                button("Equip Button", (0, -320), (460, 140), "button_green", "store_select", oid="equip"),
            ])], oid="chest", active=False),
        obj("Tick", [{"type": "AudioSource", "fields": {"clip": "Hit", "volume": 0.5}}], oid="tick"),
        obj("Swipes", [{"type": "SwipeDirection"}], oid="swipes"),
    ])
    # The random button's label shows the price; the crystal icon stands beside it.
    rnd = content["children"][content["children"].index(next(c for c in content["children"] if c.get("id") == "random"))]
    rnd["children"][1]["id"] = "randomPrice"
    root = obj("StoreScreen", [full(), {"type": "StoreScreen", "fields": {
        "buttons": [{"ref": "defaultTile"}, None, None, None] + [{"ref": "slot%d" % k} for k in range(9)],
        "blobsPanel": {"ref": "dots"}, "pageBlobButton": "StorePageDot",
        "equipButtonChestScreen": {"ref": "equip"}, "bricksTabButton": {"ref": "tabBricks"},
        "sawsTabButton": {"ref": "tabSaws"}, "trailsTabButton": {"ref": "tabTrails"},
        "blobActiveColor": "#5b4fd6", "blobInactiveColor": "#b9bfd3",
        "tabActiveColor": "#ffffff", "tabInactiveColor": "#747c9e",
        "unlockRandomButton": {"ref": "random"}, "getCrystalsAdsButton": {"ref": "ads"},
        "unlockRandomText": {"ref": "randomPrice"}, "noteText": {"ref": "note"}, "titleText": {"ref": "rarity"},
        "chestScreen": {"ref": "chest"}, "chestSkin": {"ref": "chestSkin"}, "rouletteIndicator": {"ref": "roulette"},
        "tickSource": {"ref": "tick"}, "backButton": {"ref": "back"}, "swipeDetector": {"ref": "swipes"}}}],
        [dict(content, active=False)])
    back = next(c for c in content["children"] if c.get("id") == "back")
    back["children"] = [obj("Icon", [rect((0, 0), (80, 80)), image("icon_back", raycast=False, aspect=True)])]
    write("StoreScreen", root, "The skin store: tabs, pages of nine tiles with dots, the random unlock, the chest panel.")
    write("StorePageDot", obj("Page Dot", [rect((0, 0), (40, 40)), image("ui_circle"), {"type": "Button"}]),
          "One page dot of the store.")


def chests():
    cards = []
    for k in range(9):
        x = [-300, 0, 300][k % 3]
        y = [200, -110, -420][k // 3]
        cards.append({"template": "ChestCard", "name": "Card %d" % (k + 1),
                      "fields": {"RectTransform": rect((x, y), (270, 290))["fields"]}})
    root = obj("NineChestsScreen", [full(), image("", "#1b1f4af0"), {"type": "SwipeHold"}, {"type": "NineChestsScreen", "fields": {
        "openScreen": {"ref": "intro"}, "proceedButton": {"ref": "proceed"}, "adsButton": {"ref": "moreKeys"},
        "bestRewardPanel": {"ref": "best"}, "couponsSlider": {"ref": "keys"}, "keysLeftText": {"ref": "keysLeft"}, "specialSkinImage": {"ref": "bestSkin"}}}],
        # The coupons under the crystal counter stay up here (they are the keys the screen spends): the title
        # is set a little smaller and lower to keep clear of them, the prize panel a little shorter below it.
        [obj("Title", [rect((0, -245), (900, 120), (0.5, 1))] + label("chests_title", 72)),
         obj("Best Reward", [rect((0, -478), (820, 250), (0.5, 1)), image("panel", "#fff3c4", sliced=70)], [
             obj("Ribbon", [rect((0, 105), (600, 110)), image("ribbon", raycast=False, aspect=True, sprite_aspect=4)],
                 [obj("Label", [full()] + label("store_rarity_legendary", 46))]),
             obj("Skin", [rect((0, -30), (180, 180)), image("", raycast=False, aspect=True)], oid="bestSkin")],
             oid="best")] + cards +
        [obj("Keys", [rect((0, 270), (600, 40), (0.5, 0)), image("bar_back", sliced=20),
                      {"type": "Slider", "fields": {"interactable": False, "maxValue": 9, "fillRect": {"ref": "keysFill"}}}],
             [obj("Fill", [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]}},
                           image("bar_fill", "#ffd54a", sliced=20, raycast=False)], oid="keysFill"),
              obj("Caption", [rect((0, 60), (600, 60))] + label("", 40, key=False), oid="keysLeft")], oid="keys"),
         button("Proceed Button", (-190, 90), (340, 140), "button_green", "chests_done", (0.5, 0), oid="proceed",
                active=False, button_fields={"backKey": True}),
         button("More Keys Button", (190, 90), (340, 140), "button_orange", "chests_more_keys", (0.5, 0),
                oid="moreKeys", active=False, icon="icon_ad"),
         obj("Intro", [full(), image("", "#0d1030e0")],
             [obj("Label", [rect((0, 0), (900, 200))] + label("chests_title", 100))], oid="intro", active=False)])
    write("NineChestsScreen", root, "Nine chests: a coupon opens a card; skins and crystals to win.")
    anim = os.path.join(ROOT, "content", "animations", "chest_card.json")
    with open(anim, "w") as f:
        f.write("// A chest card opens: the chest shrinks away and the prize shows; reset brings it back.\n"
                "// Made by tools/skins/make_screens.py.\n")
        f.write(json.dumps({"states": [
            {"name": "Open", "when": [{"trigger": "open"}], "ease": "back",
             "keys": [{"time": 0.25, "targets": {"Face/Chest": {"scale": [0, 0, 0]}}}]},
            {"name": "Reset", "when": [{"trigger": "reset"}], "ease": "smooth",
             "keys": [{"time": 0.1, "targets": {"Face/Chest": {"scale": [1, 1, 1]}}}]}]}, indent=1) + "\n")
    card = obj("Chest Card", [rect((0, 0), (270, 290)), {"type": "Animator", "fields": {"controller": "chest_card"}},
                              {"type": "NineChestScreenButton", "fields": {
        "skinImage": {"ref": "skin"}, "crystalsText": {"ref": "crystals"}, "tickSource": {"ref": "tick"},
        "prewarmSource": {"ref": "tick"}}}], [
        obj("Face", [full(), image("panel_inner", "#ffe9b0", sliced=40), {"type": "Button"}],
            [obj("Chest", [rect((0, 0), (190, 190)), image("icon_chest", raycast=False, aspect=True)])]),
        obj("Skin", [rect((0, 0), (220, 220)), image("", raycast=False, aspect=True)], oid="skin", active=False),
        obj("Crystals", [rect((20, 0), (200, 90))] + label("0", 76, key=False, color="#5b4fd6"),
            [obj("Crystal", [rect((-8, 0), (60, 60), (0, 0.5)), image("crystal", raycast=False, aspect=True)])],
            oid="crystals", active=False),
        obj("Tick", [{"type": "AudioSource", "fields": {"clip": "Hit", "volume": 0.35}}], oid="tick")])
    write("ChestCard", card, "One card of the nine chests.")


def animation(name, comment, states):
    with open(os.path.join(ROOT, "content", "animations", name + ".json"), "w") as f:
        f.write("// " + comment + "\n// Made by tools/skins/make_screens.py.\n")
        f.write(json.dumps({"states": states}, indent=1) + "\n")


def offer():
    animation("skin_offer", "The offered skin breathes in on \"reset\" and pops when \"unlock\" gives it.", [
        {"name": "Unlock", "when": [{"trigger": "unlock"}], "ease": "back",
         "keys": [{"time": 0.0, "targets": {"Skin": {"scale": [1, 1, 1]}, "Spotlight": {"scale": [1, 1, 1]}}},
                  {"time": 0.2, "targets": {"Skin": {"scale": [1.25, 1.25, 1]}, "Spotlight": {"scale": [1.4, 1.4, 1]}}},
                  {"time": 0.5, "targets": {"Skin": {"scale": [1.05, 1.05, 1]}, "Spotlight": {"scale": [1.2, 1.2, 1]}}}]},
        {"name": "Reset", "when": [{"trigger": "reset"}], "ease": "back",
         "keys": [{"time": 0.0, "targets": {"Skin": {"scale": [0.6, 0.6, 1]}, "Spotlight": {"scale": [0.8, 0.8, 1]}}},
                  {"time": 0.45, "targets": {"Skin": {"scale": [1, 1, 1]}, "Spotlight": {"scale": [1, 1, 1]}}}]}])
    animation("store_chest", "The store's chest panel springs open on \"reset\".", [
        {"name": "Reset", "when": [{"trigger": "reset"}], "ease": "back",
         "keys": [{"time": 0.0, "targets": {"Panel": {"scale": [0.5, 0.5, 1]}}},
                  {"time": 0.35, "targets": {"Panel": {"scale": [1, 1, 1]}}}]}])
    root = obj("SkinOfferScreen", [full(), image("", "#1b1f4af0"), {"type": "SwipeHold"},
                                   {"type": "Animator", "fields": {"controller": "skin_offer"}},
                                   {"type": "SkinOfferScreen", "fields": {
        "offeredSkinImage": {"ref": "skin"}, "closeOfferButton": {"ref": "closeLabel"}, "unlockButton": {"ref": "watch"}}}],
        [obj("Title", [rect((0, -260), (900, 130), (0.5, 1))] + label("specialoffer_title", 96)),
         obj("Spotlight", [rect((0, 150), (900, 900)), image("spotlight", "#fff59dc0", raycast=False, aspect=True),
                           RAYS_TURN]),
         obj("Skin", [rect((0, 150), (520, 520)), image("", raycast=False, aspect=True)], oid="skin"),
         button("Watch Button", (0, 520), (780, 160), "button_green", "specialoffer_watch", (0.5, 0), oid="watch",
                icon="icon_ad"),
         obj("Close", [rect((0, 300), (500, 110), (0.5, 0)), {"type": "Button", "fields": {"backKey": True}}] +
             label("specialoffer_miss", 50, key=False, color="#c5cae9", pressable=True), oid="closeLabel", active=False)])
    root["behaviours"][4]["fields"]["skinOfferAnimator"] = {"ref": "offerRoot"}
    root["id"] = "offerRoot"
    write("SkinOfferScreen", root, "The special skin offer between levels.")


def gauge():
    write("FreeSkinGauge", obj("Free Skin Gauge", [rect((0, 515), (760, 150), (0.5, 0))], [
        obj("Caption", [rect((0, 50), (760, 60))] + label("freeskin_title", 44)),
        obj("Bar", [rect((-60, -20), (600, 44)), image("bar_back", sliced=22),
                    {"type": "Slider", "fields": {"interactable": False, "fillRect": {"ref": "fill"}}}],
            [obj("Fill", [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]}},
                          image("bar_fill", "#5ee07a", sliced=22, raycast=False)], oid="fill")], oid="bar"),
        obj("Percent", [rect((320, -20), (140, 60))] + label("50%", 44, key=False))]),
        "The free-skin gauge of the finish screen.")
    write("FreeSkinWon", obj("Free Skin Won", [full()], [
        obj("Title", [rect((0, -300), (900, 130), (0.5, 1))] + label("freeskin_title", 96)),
        obj("Spotlight", [rect((0, 120), (900, 900)), image("spotlight", "#fff59dc0", raycast=False, aspect=True),
                          RAYS_TURN],
            active=False),
        {"template": "SkinTile", "name": "Won Skin", "fields": {"RectTransform": rect((0, 120), (420, 420))["fields"]}},
        button("Equip Button", (0, -330), (480, 150), "button_green", "store_select", active=False)]),
        "The won skin on the finish screen, with its equip control.")


if __name__ == "__main__":
    skin_tile()
    store()
    chests()
    offer()
    gauge()
    print("skin screens written")
