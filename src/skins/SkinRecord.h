#pragma once
// Holds one skin record on a scene object, so that a catalogue is plain
// content: the skin manager's lists name these objects in order, and the
// record's own field list is what content sets.
#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"

template <class Record> class SkinRecord : public Behaviour {
  public:
    Record record;
    void Fields(FieldVisitor& v) override { record.Fields(v); }
};
