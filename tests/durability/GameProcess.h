#pragma once
// The game as a child process for the durability tests: started headless with the
// autoplay bot on a data folder, with the store's write trace on; its output is
// collected. Also reads the store file and the trace the way a fresh start would.
// Depends on the built executable and SQLite; knows nothing of the game's classes.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace durability {

class GameProcess {
 public:
  // `args` come after the headless autoplay options and the data folder.
  GameProcess(const std::filesystem::path& dataDir, const std::filesystem::path& trace,
              const std::vector<std::string>& args = {});
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  pid_t pid() const { return pid_; }
  void Signal(int sig);
  // Waits for the end; the wait status.
  int Wait();
  bool running();
  // Everything the game printed so far.
  std::string output();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  std::thread reader_;
  std::mutex mutex_;
  std::string output_;
};

// The trace of the store's writes (see PrefsTrace), folded per key.
struct Trace {
  std::map<std::string, std::string> done;      // last value reported as durable
  std::map<std::string, std::string> inFlight;  // begun, neither done nor kept
  std::map<std::string, std::string> kept;      // last value kept in memory after a failed write
  size_t lines = 0;
  static Trace Read(const std::filesystem::path& file);
  // Lines of that kind for that key.
  static size_t Count(const std::filesystem::path& file, const std::string& what, const std::string& key);
  // Their values, in order, each once where it repeats: a failed write reports every
  // change still kept, so a kept value comes again with each later change.
  static std::vector<std::string> Values(const std::filesystem::path& file, const std::string& what,
                                         const std::string& key);
};

// The store file as the next start would find it.
struct StoreFile {
  std::string integrity;  // PRAGMA integrity_check: "ok" when sound
  std::map<std::string, std::string> values;  // every key, values as text
  static StoreFile Read(const std::filesystem::path& file);
  std::optional<std::string> Get(const std::string& key) const;
};

std::filesystem::path GameExecutable();

// Polls `pred` until it holds, the game has ended or `limit` has passed; whether it held.
bool WaitFor(GameProcess& game, const std::function<bool()>& pred,
             std::chrono::seconds limit = std::chrono::seconds(60));
// Waits for the game's next durable save of the coin balance in `trace` (true when it
// came), then stops the game with SIGTERM; the exit status.
bool SaveThenStop(GameProcess& game, const std::filesystem::path& trace, int& status);
// How often `fragment` appears in `text` (lines of the game's output, say).
size_t Occurrences(const std::string& text, const std::string& fragment);

}  // namespace durability
