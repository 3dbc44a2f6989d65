#pragma once
// Where the game's content folder is, found from the running program's own
// place rather than a path fixed at build time, so the same binary runs from
// its build tree, an installed prefix or a copied folder.
#include <filesystem>
#include <optional>
#include <vector>

class ContentLocator {
  public:
    // The places looked at, in order, for a program living in `programFolder`:
    // a copied tree (content beside the program), an installed prefix
    // (bin/ or libexec/kerf/ beside share/kerf/) and the build tree (build/
    // inside the source checkout).
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& programFolder);
    // A content folder is one that holds the first scene.
    static bool IsContentFolder(const std::filesystem::path& folder);
    // The first candidate that is a content folder, if any.
    static std::optional<std::filesystem::path> Find(const std::filesystem::path& programFolder);
    // The folder every engine of this process reads unless told otherwise:
    // the one given with Use(), else Find() for the running program; empty
    // when there is none.
    static std::filesystem::path Default();
    // A folder chosen on the command line (--content DIR).
    static void Use(const std::filesystem::path& folder);
};
