/*
 * Starts the built executable as a child process and judges it from outside, by its exit code, its
 * stderr and the files it leaves. Run() forks, points the child's output at files, and polls until
 * it ends; the tests then read the report or the pictures. Each test has its own temporary folder,
 * but the runs within one test share it, so a later run finds the data folder of the earlier one
 * and writes over its report. The codes expected here are 0 for a good run, 1 for output that
 * could not be written, 2 for a run that could not start, and 128 plus the number for a signal.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/render/ImageFile.h"
#include "support/TestWorld.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// Outcome of one child; exitCode holds either its own code or 128 plus the signal that ended it.
struct RunResult {
  int exitCode = -1;
  std::string err;
};

// Reads the file unchanged, white space included; a file that can't be opened gives an empty
// string.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the built executable. With `terminateWhen`, sends SIGTERM once it holds.
class RunwayRunTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::MakeTempDir("runway-run"); }
  void TearDown() override { fs::remove_all(dir_); }

  RunResult Run(std::vector<std::string> args, bool withoutDisplay = false,
                std::function<bool()> terminateWhen = nullptr) {
    fs::path errFile = dir_ / "stderr.txt";
    pid_t pid = fork();
    if (pid == 0) {
      // Done in the child only, so the test's own output stays where it was. Mode "w" empties the
      // file, so err holds the latest run alone.
      FILE* e = std::freopen(errFile.c_str(), "w", stderr);
      FILE* o = std::freopen((dir_ / "stdout.txt").c_str(), "w", stdout);
      (void)e;
      (void)o;
      // Changes the child's copy of the environment; the test process and later runs keep their
      // display.
      if (withoutDisplay) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
      }
      // The wrapper's words come first, then the executable, then its options, so an empty wrapper
      // runs the executable directly.
      std::vector<std::string> line = wrapper_;
      line.push_back(RW_RUNWAY_BIN);
      line.insert(line.end(), args.begin(), args.end());
      std::vector<char*> argv;
      // These pointers lead into the strings of `line`, which must not change from here on; execvp
      // needs the null pointer as the end.
      for (auto& a : line) argv.push_back(a.data());
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      // Reached only if execvp failed. _exit leaves at once, so the forked copy of the test
      // program runs no exit handlers and flushes no inherited buffers; 127 is the shell's code
      // for a command not found.
      _exit(127);
    }
    RunResult r;
    int status = 0;
    auto start = std::chrono::steady_clock::now();
    bool sent = false;
    // WNOHANG makes waitpid return 0 while the child still runs, which leaves room to check the
    // condition and the time limit between polls.
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (terminateWhen && !sent && terminateWhen()) {
        kill(pid, SIGTERM);
        sent = true;
      }
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
        // SIGKILL can't be caught, so the blocking wait that follows soon returns; it collects the
        // child and fills in status, giving 128 + 9 = 137.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "runway did not end";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Uses the shell's form for a death by signal, so an unhandled SIGTERM (15) gives 143.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.err = ReadAll(errFile);
    return r;
  }
  // Reads whatever the last run given ReportPath() left. Parsing throws when there is no valid
  // JSON, which gtest reports as a failure.
  nlohmann::json Report() { return nlohmann::json::parse(std::ifstream(dir_ / "r.json")); }
  std::string ReportPath() { return (dir_ / "r.json").string(); }
  std::string DataDir() { return (dir_ / "data").string(); }

  fs::path dir_;
  std::vector<std::string> wrapper_;  // a command that runs the executable (xvfb-run ...)
};

TEST_F(RunwayRunTest, HeadlessFixedStepRunEndsCleanlyWithAReport) {
  // 200 steps of 0.01 s make 2 s of game time, however long the run really takes.
  RunResult r = Run({"--headless", "--fixed-dt", "0.01", "--frames", "200", "--seed", "3", "--report", ReportPath(),
                     "--data-dir", DataDir()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  nlohmann::json j = Report();
  EXPECT_EQ(j["frames"], 200);
  ASSERT_TRUE(j["scenes"].is_array());
  ASSERT_GE(j["scenes"].size(), 1u);
  EXPECT_EQ(j["scenes"][0]["buildIndex"], 0);
  EXPECT_EQ(j["scenes"][0]["name"], "Boot");
  for (const char* k : {"info", "warning", "error", "exception"}) EXPECT_TRUE(j["log"][k].is_number_integer()) << k;
  EXPECT_TRUE(j["log"]["errors"].is_array());
  EXPECT_TRUE(j["log"]["warnings"].is_array());
  EXPECT_TRUE(j["levels"].is_array());
  EXPECT_EQ(j["endedBy"], "frames");
  EXPECT_EQ(j["run"]["seed"], 3);
  EXPECT_EQ(j["run"]["mode"], "headless");
  EXPECT_TRUE(fs::exists(dir_ / "data"));  // the saves folder went where asked
}

TEST_F(RunwayRunTest, MissingBootSceneStopsWithAClearMessage) {
  fs::create_directories(dir_ / "empty");
  RunResult r = Run({"--headless", "--frames", "5", "--assets", (dir_ / "empty").string(), "--report", ReportPath(),
                     "--data-dir", DataDir()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("boot scene"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--assets"), std::string::npos) << r.err;
  nlohmann::json j = Report();
  // The report is written even though no frame ran, so a script can learn the reason from endedBy.
  EXPECT_EQ(j["frames"], 0);
  EXPECT_EQ(j["endedBy"], "no boot scene");
  EXPECT_GE(j["log"]["error"].get<int>(), 1);
}

// A start scene that does not parse (bad syntax, a number beyond a double, not a scene
// object) stops the run like a missing one, instead of running an empty world.
TEST_F(RunwayRunTest, UnreadableStartSceneStopsWithAClearMessage) {
  const fs::path assets = dir_ / "assets";
  fs::create_directories(assets / "Scenes");
  // The build list stays valid throughout, so only the scene file it names can be what stops the
  // run.
  std::ofstream(assets / "Scenes" / "build.json") << R"({"scenes": ["Boot.scene.json"]})";
  for (const char* text : {"{\"objects\": [", R"({"objects": [{"name": "A", "transform": {"position": [1e999, 0, 0]}}]})",
                           "[]"}) {
    SCOPED_TRACE(text);
    // Each round replaces the previous text. The temporary stream closes at the end of the
    // statement, so the file is complete before the child starts.
    std::ofstream(assets / "Scenes" / "Boot.scene.json") << text;
    RunResult r = Run({"--headless", "--frames", "5", "--assets", assets.string(), "--report", ReportPath(),
                       "--data-dir", DataDir()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Boot.scene.json is not a readable scene file"), std::string::npos) << r.err;
    EXPECT_EQ(Report()["endedBy"], "no boot scene");

    std::ofstream(dir_ / "Try.scene.json") << text;
    // The same text given through --scene must be refused too. This run writes no report, so only
    // the code and the message are checked.
    r = Run({"--headless", "--frames", "5", "--scene", (dir_ / "Try.scene.json").string(), "--data-dir", DataDir()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Try.scene.json is not a readable scene file"), std::string::npos) << r.err;
  }
}

TEST_F(RunwayRunTest, SceneOptionStartsFromADeveloperScene) {
  fs::path scene = dir_ / "Try.scene.json";
  std::ofstream(scene) << R"({"objects": [ {"name": "Lonely"} ]})";
  RunResult r = Run({"--headless", "--fixed-dt", "0.02", "--frames", "3", "--scene", scene.string(), "--report",
                     ReportPath(), "--data-dir", DataDir()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  nlohmann::json j = Report();
  ASSERT_EQ(j["scenes"].size(), 1u);
  // The name is the file name without ".scene.json", and -1 marks a scene started by path and not
  // from the build list.
  EXPECT_EQ(j["scenes"][0]["name"], "Try");
  EXPECT_EQ(j["scenes"][0]["buildIndex"], -1);
}

TEST_F(RunwayRunTest, SigtermEndsTheRunAndStillWritesTheReport) {
  // Real time, no frame limit: only the signal ends it.
  fs::path report = dir_ / "r.json";
  fs::path data = dir_ / "data";
  // Under AddressSanitizer start-up alone can take longer than the usual wait.
#if defined(__SANITIZE_ADDRESS__)
  const auto wait = std::chrono::milliseconds(3000);
#else
  const auto wait = std::chrono::milliseconds(300);
#endif
  RunResult r = Run({"--headless", "--report", report.string(), "--data-dir", data.string()}, false,
                    // Once the store is open the handlers are in place (a loaded machine
                    // may take longer than the 300 ms to get there).
                    [&, start = std::chrono::steady_clock::now()] {
                      // `start` is set when the lambda is made, just before the fork. Both
                      // conditions must hold: the time alone may pass before the handlers are in
                      // place, and the file is looked for only once the time is up.
                      return std::chrono::steady_clock::now() - start > wait &&
                             fs::exists(data / "prefs.sqlite");
                    });
  // An unhandled SIGTERM would give the same 143, so the report's endedBy and exitCode below are
  // what prove that the program ended itself in order.
  EXPECT_EQ(r.exitCode, 128 + SIGTERM) << r.err;
  nlohmann::json j = Report();
  EXPECT_GT(j["frames"].get<int>(), 0);
  EXPECT_EQ(j["endedBy"], "SIGTERM");
  EXPECT_EQ(j["exitCode"], 128 + SIGTERM);
}

TEST_F(RunwayRunTest, WindowModeWithoutADisplayPointsToOffscreen) {
  // Neither --headless nor --offscreen is given, so window mode applies, and the last argument
  // takes the display variables away.
  RunResult r = Run({"--frames", "1", "--report", ReportPath(), "--data-dir", DataDir()}, true);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--offscreen"), std::string::npos) << r.err;
  EXPECT_EQ(Report()["endedBy"], "no display");
}

// A run that could not write what it was asked to write says so in its exit code.
TEST_F(RunwayRunTest, AScreenshotOrReportThatCannotBeWrittenFailsTheRun) {
  // A plain file stands where a folder is needed, so nothing can be created below it. Unlike a
  // folder without write permission, this holds for root as well.
  std::ofstream(dir_ / "plain-file") << "x";
  const std::string unwritable = (dir_ / "plain-file" / "x").string();
  struct Case {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"screenshot into a file", {"--offscreen", "--screenshot", "2:" + unwritable + ".png"}},
      {"screenshot after the last frame", {"--offscreen", "--screenshot", "50:" + (dir_ / "late.png").string()}},
      {"report into a file", {"--headless", "--report", unwritable + ".json"}},
  };
  // Each case adds its options to the same five-frame run. A picture asked for at frame 50 never
  // comes due, and that must fail the run too.
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--fixed-dt", "0.02", "--frames", "5", "--data-dir", DataDir()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = Run(args);
    EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.err;
  }
  // The counterpart with a path that can be written, which shows that the shared options alone
  // don't cause the 1.
  RunResult ok = Run({"--offscreen", "--fixed-dt", "0.02", "--frames", "5", "--data-dir", DataDir(), "--screenshot",
                      "2:" + (dir_ / "ok.png").string()});
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  EXPECT_TRUE(fs::exists(dir_ / "ok.png"));
}

// A real window on a virtual X display, where xvfb-run is installed (scripts/deps has it).
TEST_F(RunwayRunTest, WindowModeOnAVirtualDisplayOpensTheSizeAskedAndTakesScreenshots) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  // -a picks a free display number, so runs side by side don't collide; the 640x960 screen has
  // room for the 360x640 window.
  wrapper_ = {"xvfb-run", "-a", "-s", "-screen 0 640x960x24"};
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's X11 driver leaks once at process exit, in frames without symbols to suppress.
  wrapper_.insert(wrapper_.begin(), {"env", "ASAN_OPTIONS=detect_leaks=0"});
#endif
  const std::string gallery = (fs::path(RW_BUILD_DIR) / "assets/Scenes/dev/Gallery.scene.json").string();
  const fs::path first = dir_ / "first.png", second = dir_ / "second.png";
  RunResult r = Run({"--size", "360x640", "--fixed-dt", "0.02", "--frames", "8", "--scene", gallery, "--screenshot",
                     "2:" + first.string(), "--screenshot", "6:" + second.string(), "--report", ReportPath(),
                     "--data-dir", DataDir()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  nlohmann::json j = Report();
  EXPECT_EQ(j["run"]["mode"], "window");
  EXPECT_EQ(j["run"]["size"], "360x640");
  for (const fs::path& shot : {first, second}) {
    SCOPED_TRACE(shot.filename().string());
    ImagePixels img = ImageFile::Load(shot);
    ASSERT_EQ(img.width, 360);
    // The size must be right before the pixel is indexed. For 360x640 it is row 640 * 3 / 4 = 480,
    // column 180: (480 * 360 + 180) * 4 = byte 691920, with four bytes per pixel.
    ASSERT_EQ(img.height, 640);
    // The gallery's red carpet fills the lower middle of the frame.
    const uint8_t* px = &img.rgba[(static_cast<size_t>(img.height) * 3 / 4 * img.width + img.width / 2) * 4];
    // Strong red with little green tells the carpet from a blank or grey frame; the bounds leave
    // room for shading.
    EXPECT_GT(px[0], 180);
    EXPECT_LT(px[1], 90);
  }
}

}  // namespace
}  // namespace rw
