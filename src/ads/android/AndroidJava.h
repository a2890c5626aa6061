#pragma once
#include <any>
#include <memory>
#include <string>
#include <typeinfo>

#include "ads/android/AndroidJavaException.h"

// The game's view of the Java side of an Android build. The JNI glue of a phone build
// registers the classes it binds (the ads proxy, the clipboard helper, the listener
// interfaces) under their Java names; a build without them sees every lookup fail the
// way JNI does, with a ClassNotFoundException.
class AndroidJava {
 public:
  // `binding` is whatever the caller will ask for with FindClass<T> (a shared_ptr<T>).
  static void RegisterClass(const std::string& javaName, std::any binding);
  // Marks a Java interface as present, so listener proxies for it can be made.
  static void RegisterInterface(const std::string& javaName);
  static void UnregisterAll();

  // Throws AndroidJavaException when the class is missing or bound to another type.
  template <class T>
  static std::shared_ptr<T> FindClass(const std::string& javaName) {
    std::any b = Lookup(javaName);
    if (auto* p = std::any_cast<std::shared_ptr<T>>(&b); p && *p) return *p;
    throw NotFound(javaName);
  }
  // Throws AndroidJavaException when the interface is missing.
  static void CheckInterface(const std::string& javaName);

  // The app's current activity, an opaque handle of the Java side; null when none.
  static void SetCurrentActivity(std::shared_ptr<void> activity);
  static std::shared_ptr<void> currentActivity();

 private:
  static std::any Lookup(const std::string& javaName);
  static AndroidJavaException NotFound(const std::string& javaName);
};
