#pragma once
// Whole files the game keeps in its data folder, written so that neither a kill nor a power cut leaves
// half a file, and never through a link: a `purchases.json` or its temporary that is a symbolic link to
// a file elsewhere is replaced as a link, its target left as it was.
#include <string>

class DataFolderFile {
  public:
    enum class Found { Missing, Read, NotAFile, Unreadable };

    // Reads `path` whole. `error` says why for NotAFile and Unreadable.
    static Found Read(const std::string& path, std::string& text, std::string& error);

    // Replaces `path` by `text`: written to `<path>.tmp` (created anew, never opened through a link),
    // synced, renamed over `path`, and the folder synced so the rename itself survives a power cut.
    // False with the reason in `error`; the old file is then left as it was.
    static bool Replace(const std::string& path, const std::string& text, std::string& error);

    // `<name>.corrupt-<time>`: the name a damaged file or value is kept under (the time in UTC, to the
    // second).
    static std::string CorruptName(const std::string& name);

    // Moves a file that cannot be read aside as `<path>.corrupt-<time>` (never over an earlier copy).
    // Returns the new name, or empty with the reason in `error`.
    static std::string KeepAside(const std::string& path, std::string& error);

    // A descriptor for appending to `path`, created if missing; -1 (errno set) when `path` is a link.
    static int OpenForAppend(const std::string& path);
};
