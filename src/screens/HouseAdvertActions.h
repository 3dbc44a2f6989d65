#pragma once
// What the house adverts' buttons do: each promotes a part of the game that
// the player can reach now (the store, the turn-limit and buttons modes once
// unlocked, a waiting challenge), and its button takes the player there once
// the advert has closed. It sits on the advert overlay's object and answers
// the overlay's questions, so the services layer needs no screens of its own.
#include "platform/core/Behaviour.h"

#include <string>

class AdOverlay;

class HouseAdvertActions : public Behaviour {
  public:
    // The targets an advert may name: "store", "challenge", or "mode:" and a
    // game mode's name.
    static bool IsOpen(World& world, const std::string& target);
    static void Follow(World& world, const std::string& target);

    void OnStart() override;
    void OnDestroy() override;

  private:
    AdOverlay* Overlay() const;
};
