#pragma once
// The rating prompt: offered on a visit of the home screen once the game
// has been played for a while, at most once per run, never again once
// dismissed for good. Four stars or more open the store page.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <string>
#include <vector>

class Slider;

class RateUsScreen : public Behaviour {
  public:
    // The one shown, one per world.
    struct State : WorldSystem {
        Ref<RateUsScreen> instance;
    };
    static State& Of(World& world);

    std::string androidURL;
    std::string iOSURL;
    Ref<GameObject> root;
    Ref<GameObject> thankYouWindow;
    Ref<Slider> starsSlider;
    // The stars drawn filled for the rating chosen so far.
    std::vector<Ref<GameObject>> starIcons;
    // The prompt's controls: rate with the chosen stars, ask again next run, never ask again.
    Ref<GameObject> rateButton;
    Ref<GameObject> laterButton;
    Ref<GameObject> neverButton;
    // On the thanks: the way out once rated, so the prompt never stays over home.
    Ref<GameObject> thanksButton;
    bool alreadyShown = false;

    static constexpr const char* kShownKey = "rateUsShown";
    // Game seconds since start before the prompt may be offered.
    static constexpr float kPlayedSeconds = 100.0f;
    static constexpr float kGoodRating = 4.0f;
    static constexpr float kThanksFadeSeconds = 0.5f;

    static RateUsScreen* Instance(World& world);
    void TryShowRateScreen();
    void ShowRateScreen();
    void OnStarsChanged(float stars);
    void Rate();
    void HideRateScreen(bool neverShow);
    // The prompt or its thanks is up over home.
    bool Showing() const;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

  private:
    std::vector<GameObject*> Controls() const;
    void ShowStars(float stars);
};
