#include "screens/RateUsScreen.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFade.h"

void RateUsScreen::Fields(FieldVisitor& v) {
    v.Field("androidURL", androidURL);
    v.Field("iOSURL", iOSURL);
    v.Field("root", root);
    v.Field("thankYouWindow", thankYouWindow);
    v.Field("starsSlider", starsSlider);
}

void RateUsScreen::OnCreate() {
    if (Prefs::HasKey(kShownKey)) alreadyShown = true;
    if (Slider* slider = starsSlider.get())
        slider->onValueChanged.AddListener([this](float stars) { OnStarsChanged(stars); }, this);
}

void RateUsScreen::OnDestroy() {
    if (Slider* slider = starsSlider.get()) slider->onValueChanged.RemoveListenersOf(this);
}

void RateUsScreen::TryShowRateScreen() {
    if (!alreadyShown && Time::GameTime() > kPlayedSeconds) ShowRateScreen();
}

void RateUsScreen::ShowRateScreen() {
    if (GameObject* thanks = thankYouWindow.get()) thanks->SetActive(false);
    if (GameObject* prompt = root.get()) prompt->SetActive(true);
}

void RateUsScreen::OnStarsChanged(float stars) {
    const GameObject* prompt = root.get();
    if (stars >= kGoodRating && prompt && prompt->ActiveInHierarchy()) Rate();
}

void RateUsScreen::Rate() {
    if (GameObject* thanks = thankYouWindow.get()) {
        thanks->SetActive(true);
        UiFade::SetAlphaRecursively(*thanks, 0);
        UiFade::CrossFadeAlphaRecursively(*thanks, 1, kThanksFadeSeconds, true);
    }
    const Slider* slider = starsSlider.get();
    if (slider && slider->Value() >= kGoodRating) UrlOpener::Open(androidURL);
}

void RateUsScreen::HideRateScreen(bool neverShow) {
    if (GameObject* prompt = root.get()) prompt->SetActive(false);
    alreadyShown = true;
    if (neverShow) Prefs::SetInt(kShownKey, 1);
}
