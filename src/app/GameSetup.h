#pragma once
// What every run of the game does before its first scene: make every
// behaviour type known to content. Safe to call more than once.
void RegisterGameBehaviours();
