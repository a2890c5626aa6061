/*
 * Forwards each call to the platform log; a captured exception is rethrown to reach its type.
 */
#include "shell/Logger.h"

#include "platform/log/Log.h"

void Logger::Log(std::string_view message) { rw::Log::Info(message); }
void Logger::LogWarning(std::string_view message) { rw::Log::Warning(message); }
void Logger::LogError(std::string_view message) { rw::Log::Error(message); }
void Logger::LogException(const std::exception& e) { rw::Log::Exception(e); }

void Logger::LogException(const std::exception_ptr& e) {
  // Rethrowing a null exception_ptr is undefined behaviour, so an empty one logs nothing.
  if (!e) return;
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    rw::Log::Exception(ex);
  } catch (...) {
    rw::Log::Exception("unknown exception");
  }
}
