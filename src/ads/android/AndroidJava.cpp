/*
 * Holds a process-wide table of Java class bindings, interface names and the current activity, all
 * guarded by one mutex. Registration fills the table; FindClass and CheckInterface read it and
 * throw the exception built by NotFound when a name is missing.
 */
#include "ads/android/AndroidJava.h"

#include <map>
#include <mutex>
#include <set>

namespace {
struct JavaState {
  std::mutex mutex;
  std::map<std::string, std::any> classes;
  std::set<std::string> interfaces;
  std::shared_ptr<void> activity;
};
JavaState& State() {
  static JavaState s;
  return s;
}
}  // namespace

void AndroidJava::RegisterClass(const std::string& javaName, std::any binding) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Registering a name again replaces its earlier binding.
  s.classes[javaName] = std::move(binding);
}

void AndroidJava::RegisterInterface(const std::string& javaName) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.interfaces.insert(javaName);
}

void AndroidJava::UnregisterAll() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.classes.clear();
  s.interfaces.clear();
  // Releases only this table's reference; the activity lives on while others hold it.
  s.activity.reset();
}

std::any AndroidJava::Lookup(const std::string& javaName) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.classes.find(javaName);
  // Returns a copy, so the caller can cast it after the lock is released. An unknown name gives an
  // empty std::any, which FindClass reports as not found.
  return it == s.classes.end() ? std::any() : it->second;
}

void AndroidJava::CheckInterface(const std::string& javaName) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.interfaces.count(javaName)) throw NotFound(javaName);
}

AndroidJavaException AndroidJava::NotFound(const std::string& javaName) {
  std::string message = "java.lang.ClassNotFoundException: " + javaName;
  return AndroidJavaException(message, message + "\n\tat java.lang.Class.classForName(Native Method)\n"
                                                 "\tat java.lang.Class.forName(Class.java:454)");
}

void AndroidJava::SetCurrentActivity(std::shared_ptr<void> activity) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.activity = std::move(activity);
}

std::shared_ptr<void> AndroidJava::currentActivity() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.activity;
}
