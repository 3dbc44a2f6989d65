#pragma once
// Every board behaviour, and the board itself, names each of its members once
// in `template <class V> void RuleState(V& v)`, as one of:
// - v.Kept(m): rule state of a plain type: a board snapshot copies it as it
//   stands and puts it back, with nothing more to it;
// - v.KeptBySnapshot(m): rule state the snapshot keeps by its own steps
//   (references to other objects, the grid, what has looks to follow);
// - v.Content(m): set by the level's content or built with the board, the
//   same in every world that loaded the level and never changed by play;
// - v.Unkept(m): no rule reads it (looks, input, listeners, caches).
// RuleStateTest builds each class and fails when a member that its
// constructor sets is named by none of these, so new rule state cannot be
// left out of the snapshot without a decision.
#include <type_traits>

// What Kept members must be: bytes that mean the same in any world.
template <class T>
concept PlainRuleState = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>;
