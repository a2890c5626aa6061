#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/app/AppDisplay.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"

namespace rw {
namespace {

// An X server of this test's own (Xvfb on a free display number), stopped with the test.
class VirtualDisplay {
 public:
  bool Start() {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return false;
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      execlp("Xvfb", "Xvfb", "-displayfd", std::to_string(fds[1]).c_str(), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buf[16] = {};
    ssize_t n = read(fds[0], buf, sizeof buf - 1);  // the display number, once it is ready
    close(fds[0]);
    if (n <= 0) return false;
    const char* old = std::getenv("DISPLAY");
    oldDisplay_ = old ? old : "";
    std::string number(buf, static_cast<size_t>(n));
    number.erase(number.find_last_not_of("\n") + 1);
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    if (oldDisplay_.empty()) unsetenv("DISPLAY");
    else setenv("DISPLAY", oldDisplay_.c_str(), 1);
  }

 private:
  pid_t pid_ = -1;
  std::string oldDisplay_;
};

// Pumps the window's events until `done` holds or ten seconds pass (a loaded machine
// can take seconds over a fullscreen switch).
template <class P>
bool PumpUntil(AppDisplay& display, P done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    display.PumpEvents();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void Push(SDL_Event e) { SDL_PushEvent(&e); }

SDL_Event Key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

TEST(WindowDisplayTest, TheWindowResizesTogglesFullscreenWithF11AndReportsItsFocus) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "Mesa's X11 driver leaks once at process exit, in frames without symbols to suppress";
#endif
  VirtualDisplay x;
  if (!x.Start()) GTEST_SKIP() << "Xvfb is not installed";
  World world;
  AppOptions options;
  options.width = 360;
  options.height = 640;
  std::string why;
  std::unique_ptr<AppDisplay> display = AppDisplay::factory()(options, why);
  ASSERT_TRUE(display) << why;
  EXPECT_EQ(Screen::width(), 360);

  // Fullscreen covers the X screen (1280x1024 on this test's own server; asked of SDL, as
  // a busy machine's display numbers can put the window on a server of another size).
  SDL_DisplayMode desktop{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
  ASSERT_GT(desktop.w * desktop.h, 360 * 640) << "the screen is no larger than the window";
  Push(Key(SDLK_F11));
  EXPECT_TRUE(PumpUntil(*display, [&] { return Screen::width() == desktop.w && Screen::height() == desktop.h; }))
      << "fullscreen: " << Screen::width() << "x" << Screen::height() << " on a " << desktop.w << "x" << desktop.h
      << " screen";
  Push(Key(SDLK_F11));
  EXPECT_TRUE(PumpUntil(*display, [] { return Screen::width() == 360 && Screen::height() == 640; }))
      << "windowed again: " << Screen::width() << "x" << Screen::height();

  // Resized as a player drags its corner: the screen, and so the interface, follows.
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 800, 450);
  EXPECT_TRUE(PumpUntil(*display, [] { return Screen::width() == 800 && Screen::height() == 450; }))
      << "resized: " << Screen::width() << "x" << Screen::height();

  EXPECT_TRUE(display->focused());
  for (Uint8 away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
    Push(WindowEvent(away));
    display->PumpEvents();
    EXPECT_FALSE(display->focused()) << int(away);
    Push(WindowEvent(away == SDL_WINDOWEVENT_FOCUS_LOST ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_RESTORED));
    display->PumpEvents();
    EXPECT_TRUE(display->focused()) << int(away);
  }
  display.reset();
}

}  // namespace
}  // namespace rw
