#pragma once
// One button of the level select: the level's number, an icon for its
// state (locked, open, replay for a better rating, all stars), its stars
// through the animator, a mark when it was solved in its fewest moves,
// a control that offers its solutions to watch once it is finished, and a
// tap that loads the level. Replaying a level
// finished with one or two stars costs a rewarded advert; without one a
// short notice says so.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

class Animator;

class LevelButton : public Behaviour {
  public:
    int levelIndex = -1;
    Ref<GameObject> lockedIcon;
    Ref<GameObject> playIcon;
    Ref<GameObject> retryIcon;
    Ref<GameObject> smile;
    Ref<GameObject> adsNotReadyIndicator;
    Ref<GameObject> bestMark;    // solved in the level's fewest moves
    Ref<GameObject> watchButton; // a finished level's solutions, to watch
    Ref<Label> title;
    Ref<Animator> animator;

    static constexpr float kNoticeFadeIn = 0.5f;
    static constexpr float kNoticeHold = 2.0f;
    static constexpr float kNoticeFadeOut = 1.5f;

    void Initialize(int level);
    void OnClick();
    bool NoticeShowing() const { return notice_ != 0; }

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    Sequence NotReadyNotice();
    SequenceHandle notice_ = 0;
};
