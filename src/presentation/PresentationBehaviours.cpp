/*
 * Ties type names to behaviour classes in BehaviourRegistry, one Add for each class, and lets
 * AccessSettings register itself at the end. Nothing is created here: an object's fields and
 * OnCreate come into play later, when content uses a name. Content that names one of these types
 * therefore depends on this function having run first. A new behaviour of this folder needs both
 * its include and its own line below.
 */
#include "presentation/PresentationBehaviours.h"

#include "platform/core/BehaviourRegistry.h"
#include "presentation/AccessSettingButton.h"
#include "presentation/AccessSettings.h"
#include "presentation/AnimSound.h"
#include "presentation/AnimatedWall.h"
#include "presentation/ColourMark.h"
#include "presentation/CamFOV.h"
#include "presentation/ConstantRotation.h"
#include "presentation/DontDestroyOnLoadBehaviour.h"
#include "presentation/DynamicFontsManager.h"
#include "presentation/FallingCrystals.h"
#include "presentation/FinishHoleParticles.h"
#include "presentation/GridLayoutExpander.h"
#include "presentation/InfoButton.h"
#include "presentation/LocalizationManager.h"
#include "presentation/LocalizedText.h"
#include "presentation/PaletteElement.h"
#include "presentation/PaletteElementImage.h"
#include "presentation/PaletteElementLabel.h"
#include "presentation/PaletteElementMaterial.h"
#include "presentation/PaletteManager.h"
#include "presentation/RandomMaterialTexture.h"
#include "presentation/Rotate.h"
#include "presentation/SVToggleButton.h"
#include "presentation/ScreenInfo.h"
#include "presentation/Screenshoter.h"
#include "presentation/SettingsButton.h"
#include "presentation/SoundManager.h"
#include "presentation/SoundToggleButton.h"
#include "presentation/SurroundObject.h"
#include "presentation/VibrationToggleButton.h"

void RegisterPresentationBehaviours() {
    // The string is what content refers to, and the compiler does not compare it with the class.
    // Renaming a class leaves content working as long as its string stays the same; changing the
    // string breaks content that uses the old one.
    BehaviourRegistry::Add<SoundManager>("SoundManager");
    BehaviourRegistry::Add<SVToggleButton>("SVToggleButton");
    BehaviourRegistry::Add<SoundToggleButton>("SoundToggleButton");
    BehaviourRegistry::Add<VibrationToggleButton>("VibrationToggleButton");
    BehaviourRegistry::Add<SettingsButton>("SettingsButton");
    BehaviourRegistry::Add<InfoButton>("InfoButton");
    BehaviourRegistry::Add<AnimSound>("AnimSound");
    BehaviourRegistry::Add<PaletteManager>("PaletteManager");
    // Registration is not inherited, so the base and its derived classes each have a line. The
    // plain base joins the palette's list but its UpdatePalette is empty, so it colours nothing.
    BehaviourRegistry::Add<PaletteElement>("PaletteElement");
    // The image and label kinds find their target on their own object, while the material kind is
    // given its material through a field.
    BehaviourRegistry::Add<PaletteElementImage>("PaletteElementImage");
    BehaviourRegistry::Add<PaletteElementLabel>("PaletteElementLabel");
    BehaviourRegistry::Add<PaletteElementMaterial>("PaletteElementMaterial");
    BehaviourRegistry::Add<FallingCrystals>("FallingCrystals");
    BehaviourRegistry::Add<Rotate>("Rotate");
    BehaviourRegistry::Add<ConstantRotation>("ConstantRotation");
    BehaviourRegistry::Add<GridLayoutExpander>("GridLayoutExpander");
    BehaviourRegistry::Add<LocalizationManager>("LocalizationManager");
    BehaviourRegistry::Add<LocalizedText>("LocalizedText");
    BehaviourRegistry::Add<DynamicFontsManager>("DynamicFontsManager");
    BehaviourRegistry::Add<DontDestroyOnLoadBehaviour>("DontDestroyOnLoadBehaviour");
    BehaviourRegistry::Add<CamFOV>("CamFOV");
    BehaviourRegistry::Add<SurroundObject>("SurroundObject");
    BehaviourRegistry::Add<AnimatedWall>("AnimatedWall");
    BehaviourRegistry::Add<RandomMaterialTexture>("RandomMaterialTexture");
    BehaviourRegistry::Add<FinishHoleParticles>("FinishHoleParticles");
    BehaviourRegistry::Add<Screenshoter>("Screenshoter");
    BehaviourRegistry::Add<ScreenInfo>("ScreenInfo");
    BehaviourRegistry::Add<AccessSettingButton>("AccessSettingButton");
    BehaviourRegistry::Add<ColourMark>("ColourMark");
    // AccessSettings goes through its own Register rather than an Add here, so callers still need
    // just this one function.
    AccessSettings::Register();
}
