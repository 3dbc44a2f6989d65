/*
 * Runs the rating prompt from the test that offers it to the record that it is done with.
 * TryShowRateScreen opens it, the slider or the rate button leads to Rate, and HideRateScreen
 * closes it. Two marks hold it back: alreadyShown in this object, and a key in Prefs from which
 * OnCreate sets alreadyShown again. Rate sets neither; both belong to the closing.
 */
#include "screens/RateUsScreen.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFade.h"

#include <functional>

RateUsScreen::State& RateUsScreen::Of(World& world) {
    return world.System<State>();
}

void RateUsScreen::Fields(FieldVisitor& v) {
    v.Field("androidURL", androidURL);
    v.Field("iOSURL", iOSURL);
    v.Field("root", root);
    v.Field("thankYouWindow", thankYouWindow);
    v.Field("starsSlider", starsSlider);
    v.Field("starIcons", starIcons);
    v.Field("rateButton", rateButton);
    v.Field("laterButton", laterButton);
    v.Field("neverButton", neverButton);
    v.Field("thanksButton", thanksButton);
}

// The order matters: OnCreate pairs these by index with its actions. An absent control stays in
// the list as null, so the others keep their places.
std::vector<GameObject*> RateUsScreen::Controls() const {
    return {rateButton.get(), laterButton.get(), neverButton.get(), thanksButton.get()};
}

namespace {} // namespace

RateUsScreen* RateUsScreen::Instance(World& world) {
    return Of(world).instance.get();
}

void RateUsScreen::OnCreate() {
    State& s = Of(world());
    if (!s.instance) s.instance = this;
    if (Prefs::Of(world()).HasKey(kShownKey)) alreadyShown = true;
    if (Slider* slider = starsSlider.get())
        slider->onValueChanged.AddListener([this](float stars) { OnStarsChanged(stars); }, this);
    // Closing the thanks is for good, as never is: the player has rated.
    const std::function<void()> actions[] = {[this] { Rate(); }, [this] { HideRateScreen(false); },
                                             [this] { HideRateScreen(true); },
                                             [this] { HideRateScreen(true); }};
    const std::vector<GameObject*> controls = Controls();
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (Button* b = controls[i] ? controls[i]->Get<Button>() : nullptr)
            b->onClick.AddListener(actions[i], this);
}

void RateUsScreen::OnDestroy() {
    State& s = Of(world());
    if (s.instance == this) s.instance = nullptr;
    if (Slider* slider = starsSlider.get()) slider->onValueChanged.RemoveListenersOf(this);
    for (GameObject* control : Controls())
        if (Button* b = control ? control->Get<Button>() : nullptr) b->onClick.RemoveListenersOf(this);
}

void RateUsScreen::TryShowRateScreen() {
    // Strictly more than 100 game seconds are needed; exactly 100 is too early.
    if (!alreadyShown && Time::GameTime() > kPlayedSeconds) ShowRateScreen();
}

void RateUsScreen::ShowRateScreen() {
    if (GameObject* thanks = thankYouWindow.get()) thanks->SetActive(false);
    if (GameObject* prompt = root.get()) prompt->SetActive(true);
}

void RateUsScreen::ShowStars(float stars) {
    // Icon i is lit while i < stars: 3 lights icons 0 to 2, and 2.5 would light the same three.
    for (std::size_t i = 0; i < starIcons.size(); ++i)
        if (GameObject* icon = starIcons[i].get()) icon->SetActive(static_cast<float>(i) < stars);
}

void RateUsScreen::OnStarsChanged(float stars) {
    ShowStars(stars);
    const GameObject* prompt = root.get();
    // A good rating counts at once, without the rate button. The test of the prompt keeps a slider
    // change made while it is hidden from opening the store page.
    if (stars >= kGoodRating && prompt && prompt->ActiveInHierarchy()) Rate();
}

void RateUsScreen::Rate() {
    if (GameObject* thanks = thankYouWindow.get()) {
        thanks->SetActive(true);
        // Made transparent before the fade starts, so the window comes in from nothing.
        UiFade::SetAlphaRecursively(*thanks, 0);
        UiFade::CrossFadeAlphaRecursively(*thanks, 1, kThanksFadeSeconds, true);
    }
    const Slider* slider = starsSlider.get();
    // Three stars get the thanks but no store page, and so does a missing slider.
    if (slider && slider->Value() >= kGoodRating) UrlOpener::Open(androidURL);
}

void RateUsScreen::HideRateScreen(bool neverShow) {
    if (GameObject* prompt = root.get()) prompt->SetActive(false);
    // Set for "later" as well, which stops TryShowRateScreen from offering the prompt again; only
    // neverShow is written to Prefs.
    alreadyShown = true;
    if (neverShow) Prefs::Of(world()).SetInt(kShownKey, 1);
}

bool RateUsScreen::Showing() const {
    const GameObject* prompt = root.get();
    const GameObject* thanks = thankYouWindow.get();
    return (prompt && prompt->ActiveInHierarchy()) || (thanks && thanks->ActiveInHierarchy());
}
