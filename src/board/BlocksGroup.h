#pragma once
// The parent of a group of bricks that only its group button moves. It hands
// its ID to every brick below it before the board is built.
#include "board/Brick.h"

#include <vector>

class BlocksGroup : public Behaviour {
  public:
    int groupID = 0;
    int count = 0;
    std::vector<Brick::Direction> sequence{Brick::Direction::Up};

    int GroupID() const { return groupID; }
    int BricksCount() const { return count; }
    const std::vector<Brick::Direction>& Sequence() const { return sequence; }
    // Group moves done this level; the next press uses the next direction.
    int Moves() const { return moves_; }
    void SetMoves(int moves) { moves_ = moves; }

    // Rule state (see RuleState.h).
    template <class V> void RuleState(V& v) {
        v.Content(groupID), v.Content(count), v.Content(sequence);
        v.Kept(moves_);
    }

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;

  private:
    int moves_ = 0;
};
