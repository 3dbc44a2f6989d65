#pragma once
// Plays a script of player actions on the first scene, headless, one
// action per line ('#' starts a comment):
//   swipe U|R|D|L   a finger drag through the input path, once the board takes moves;
//                   the line ends when the move has played out
//   tap PATH        a tap at the centre of the control at PATH ("UI Canvas/Home/Play Button");
//                   siblings that share a name are told apart by their place among
//                   them, counted from 1 ("Levels/Level Button[7]"), as dump names them
//   back            the back key (Esc, a gamepad's B)
//   wait SECONDS    game time;  frames N
//   dump            one JSON line: state, level, mode, crystals, coupons, overlays,
//                   every visible label and button, and the fields subsystems add
// Subsystems add verbs and dump fields through ScriptExtensions.
// A line holds at most kMaxLineLength bytes and a script at most kMaxLines
// lines (blank ones and comments included), so no input, however long,
// grows the reader without bound or keeps it reading for ever.
#include <nlohmann/json.hpp>

#include <istream>
#include <string>
#include <vector>

class Engine;
class GameObject;

class ScriptRunner {
  public:
    static constexpr std::size_t kMaxLineLength = 4096;
    static constexpr std::size_t kMaxLines = 1'000'000;

    struct Line {
        int number = 0;
        std::string verb;
        std::vector<std::string> words; // after the verb
        std::string rest;               // the text after the verb, trimmed
        double amount = 0;              // the seconds of "wait", the count of "frames"
    };

    // Reads and checks every line; false with "line N: reason" in `error`,
    // or the reason the input could not be read.
    bool Parse(std::istream& in, std::string& error);
    const std::vector<Line>& Lines() const { return lines_; }

    // Plays the lines on the engine's world, which holds the first scene.
    // False with "line N: reason" in `error` when a line could not be played;
    // the lines after it are not.
    bool Run(Engine& engine, std::string& error);

    // Frames until nothing the level does is pending: the start-up done, no
    // scene load waiting, the board built and still, no swipe queued and no
    // failure check about to speak. At most `maxFrames`; false if it ran out.
    static bool Settle(Engine& engine, int maxFrames);
    static nlohmann::ordered_json Dump(Engine& engine);
    // The object at "Root/Child/Child", or null.
    static GameObject* FindPath(Engine& engine, const std::string& path);
    static std::string PathOf(const GameObject& object);

  private:
    bool ParseLine(Line& line, std::string& error) const;
    bool ParseText(std::string text, int number, std::string& error);
    void RunLine(Engine& engine, const Line& line);
    void Swipe(Engine& engine, const std::string& letter);
    void Tap(Engine& engine, const std::string& path);
    void Back(Engine& engine);

    std::vector<Line> lines_;
};
