#pragma once
// The common root of the maps that content can hold: nothing of its own, it
// only lets tools tell such maps apart from other fields.
class DrawableDictionary {
  public:
    virtual ~DrawableDictionary() = default;
};
