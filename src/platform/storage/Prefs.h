#pragma once
// The persistent preferences store: int, float and string values by string key.
//
// Each key holds one value of one type. A getter returns the stored value only when it was stored with
// the getter's type; a key stored as another type reads as the fallback (GetInt of a float key gives
// the fallback, not a converted float), while HasKey answers for a key of any type. A setter of another
// type replaces both the value and its type.
//
// Every setter is committed before it returns, so a crash or a kill loses no value that was set. The
// store lives in `<data folder>/prefs.sqlite`; a file that cannot be read is kept aside as
// `prefs.sqlite.corrupt-<time>`, reported once in the log and replaced by an empty store.
// Nothing here throws; before Open (or when no file can be made) the store lives in memory.
//
// Each world reads and writes the store `Of` gives it. A world keeps one in memory of its own unless
// the program hands it the player's (`WorldSaves::Use`), so a solver or hint world beside the live
// game, or a second game in the same process, never writes the player's file.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class World;

class Prefs {
  public:
    // One stored value as the `kerf prefs` command prints it.
    struct Entry {
        std::string key;
        std::string type; // "int", "float" or "string"
        std::string json; // the value as JSON text: a number, a quoted string, or null for a NaN float
    };

    // A store in memory until opened.
    Prefs();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The store of the game that `world` plays.
    static Prefs& Of(const World& world);

    // Opens (or re-opens) the store in `dataDir`. Returns false only when even a fresh store cannot be
    // made; an in-memory store is used then.
    bool Open(const std::string& dataDir);
    // Opens the store in `dataDir` to read it only: nothing is created, written, repaired or moved
    // aside, so a tool may look at a store another process is using. A folder without a store reads as
    // an empty one. False, with the reason in `error`, when a store is there but cannot be read.
    bool OpenReadOnly(const std::string& dataDir, std::string& error);
    // A store that forgets everything when closed: for tests and the solver.
    void OpenInMemory();
    void Close();

    int GetInt(const std::string& key, int fallback = 0);
    float GetFloat(const std::string& key, float fallback = 0);
    std::string GetString(const std::string& key, const std::string& fallback = "");
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    // Read-modify-write in one transaction: `change` gets the stored int (or `fallback`) and its result
    // is stored before any other connection can write the key. Returns the result; it is kept in memory
    // only when the store cannot be written (see SaveProblem).
    int UpdateInt(const std::string& key, int fallback, const std::function<int(int)>& change);
    std::string UpdateString(const std::string& key, const std::string& fallback,
                             const std::function<std::string(const std::string&)>& change);

    // Empty while every value set since the store was opened has been kept. Otherwise why not: the
    // store could not be opened where it was asked for and lives in memory, or a write failed. A store
    // opened in memory on purpose keeps nothing and says nothing.
    const std::string& SaveProblem() const;

    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Every stored value, ordered by key.
    std::vector<Entry> Dump();

    // A string value found damaged (`what` names it for the log) is copied to `<key>.corrupt-<time>` and
    // replaced by `replacement` in one commit, so what was there can still be looked at and the copy is
    // made once. Said once in the log. Returns the key of the copy.
    std::string ReplaceDamagedValue(const std::string& key, const std::string& what,
                                    const std::string& replacement);

  private:
    friend class PrefsTransaction;
    void BeginTransaction();
    void EndTransaction();

    // What each build keeps of an open store: SQLite on the desktop, the page's storage in the browser.
    struct State;
    std::unique_ptr<State> state_;
};
