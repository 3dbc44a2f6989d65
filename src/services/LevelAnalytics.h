#pragma once
// The analytics of a level's life: the level manager says that a level loads
// or is completed, and this sends the progression, design and app events of
// the moment, in that order. It subscribes as a world makes the manager's
// state, so that every world with a level manager is heard.
class World;

class LevelAnalytics {
  public:
    // Once at start, with the services' behaviours.
    static void Register();

  private:
    static void SendLoading(World& world, int index);
    static void SendCompletion(World& world);
};
