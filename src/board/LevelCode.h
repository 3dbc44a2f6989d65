#pragma once
// A level as a short text a person can type or paste: a version character,
// then the board packed into bits and a checksum, all in the URL-safe
// base64 alphabet (A-Z a-z 0-9 - _). A 7 x 7 level takes about 25
// characters. Reading one back checks everything before anything is built:
// the checksum, the version, that the bits describe exactly one board, that
// the game's level reader accepts it and that it keeps the start rules every
// level keeps. A code that fails any of these is refused whole, with the
// reason, so nothing is ever played from half a code.
#include "board/LevelFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class LevelCode {
  public:
    // The layout this build writes and the newest it reads. A later layout
    // keeps the framing (version character first, checksum last) so that an
    // older game can tell a newer code from a damaged one.
    static constexpr int kVersion = 1;
    // Longer than any board of the largest size could need; anything longer
    // is refused before it is looked at.
    static constexpr std::size_t kMaxLength = 1024;
    // The board sizes a level may have.
    static constexpr int kMinSide = 5, kMaxWidth = 9, kMaxHeight = 11;

    enum class Refusal {
        None,
        Empty,          // nothing but spaces
        TooLong,        // more than kMaxLength characters
        BadCharacter,   // a character outside the code's alphabet
        Truncated,      // too short to hold a version and a checksum, or cut off mid-character
        Checksum,       // a character mistyped, swapped or lost
        NewerVersion,   // written by a newer game
        UnknownVersion, // a version no game has written
        Malformed,      // the checksum holds but the bits are no board (made by hand, not by a game)
        BoardRefused    // a board the game's rules refuse
    };

    struct Reading {
        std::optional<LevelFile> level;
        Refusal refusal = Refusal::None;
        std::string reason; // for a person: what is wrong and what to do
    };

    // The code of a level; nothing, with the reason, for a level no code can
    // hold (one that breaks the start rules, or a group sequence over 15 steps).
    static std::optional<std::string> Encode(const LevelFile& level, std::string& reason);
    // Surrounding spaces and line breaks are ignored (a pasted line).
    static Reading Decode(const std::string& text);

    // The two halves of Encode, for codes made by hand (the tests' damaged
    // ones): the board as bits (nothing, with the reason, for a level a code
    // cannot hold), without the start rules; and a payload framed as a code
    // of that version, checksum and all.
    static std::optional<std::vector<std::uint8_t>> Pack(const LevelFile& level, std::string& reason);
    static std::string Frame(int version, std::vector<std::uint8_t> payload);

    // The rule a level breaks that no shipped level may: its size, or a brick
    // that starts on a hole, spike, key or button, or a joint across a saw.
    // Empty when it keeps them all.
    static std::string BrokenStartRule(const LevelFile& level);
    // The scene name a decoded level is loaded under.
    static std::string SceneName(const std::string& code);
};
