#include "platform/storage/PrefsDatabase.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace rw {

namespace {

// Resets a statement when the call that used it returns.
struct StatementUse {
  sqlite3_stmt* s;
  ~StatementUse() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

// A null pointer would bind SQL NULL; an empty text must stay a text.
void BindText(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                    SQLITE_STATIC);
}

bool IsDamage(int code) {
  code &= 0xff;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// "file:" URI of a path, with the characters that URIs reserve escaped.
std::string FileUri(const std::filesystem::path& file, const char* query) {
  std::string uri = "file:";
  for (unsigned char c : std::filesystem::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + query;
}

}  // namespace

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::filesystem::path& file, Access access) {
  OpenResult r;
  const bool readOnly = access == Access::ReadOnly && !file.empty();
  std::unique_ptr<PrefsDatabase> p(new PrefsDatabase());
  auto open = [&](const std::string& name, int flags) {
    if (p->db_) sqlite3_close_v2(p->db_);
    p->db_ = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &p->db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) r.error = p->db_ ? p->Error() : sqlite3_errstr(rc);
    return rc;
  };
  int rc = SQLITE_OK;
  if (!readOnly) {
    rc = open(file.empty() ? ":memory:" : file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc != SQLITE_OK) return r;
    // SQLite quietly falls back to reading a file it may not write.
    if (sqlite3_db_readonly(p->db_, "main") == 1) {
      r.error = "the file is read-only";
      return r;
    }
  } else {
    // A WAL store needs its side files; in a folder that cannot hold them, the store is
    // read as it stands on disk.
    rc = open(FileUri(file, "?mode=ro"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (rc == SQLITE_OK) rc = sqlite3_exec(p->db_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) rc = open(FileUri(file, "?mode=ro&immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (rc != SQLITE_OK) return r;
  }
  sqlite3_extended_result_codes(p->db_, 1);
  sqlite3_busy_timeout(p->db_, 3000);

  auto fail = [&](int code) {
    r.status = IsDamage(code) && !readOnly ? OpenStatus::Damaged : OpenStatus::Failed;
    r.error = p->Error();
    return std::move(r);
  };
  // WAL with full sync: a commit is durable once the call returns, and a crash in the
  // middle of a write leaves the previous value intact.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
    if (readOnly) break;
    rc = sqlite3_exec(p->db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  // The store is small; a full check at start is cheap and catches damaged pages
  // before a read returns garbage.
  std::string check;
  rc = sqlite3_exec(
      p->db_, "PRAGMA quick_check(3)",
      [](void* out, int, char** values, char**) {
        auto& text = *static_cast<std::string*>(out);
        if (!values[0]) return 0;
        if (!text.empty()) text += "; ";
        for (const char* c = values[0]; *c; ++c) text += *c == '\n' ? ' ' : *c;
        return 0;
      },
      &check, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    r.status = readOnly ? OpenStatus::Failed : OpenStatus::Damaged;
    r.error = "integrity check failed: " + check;
    return r;
  }
  if (!readOnly) {
    rc = sqlite3_exec(p->db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }

  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&p->set_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&p->get_, "SELECT value FROM prefs WHERE key = ?1"},
      {&p->delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&p->deleteAll_, "DELETE FROM prefs"},
  };
  for (auto [stmt, sql] : statements) {
    rc = sqlite3_prepare_v3(p->db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    // A database of some other shape under our name is as unusable as a damaged one.
    if (rc != SQLITE_OK) {
      r.status = readOnly ? OpenStatus::Failed : OpenStatus::Damaged;
      r.error = p->Error();
      return r;
    }
  }
  r.status = OpenStatus::Ok;
  r.db = std::move(p);
  return r;
}

PrefsDatabase::~PrefsDatabase() {
  for (sqlite3_stmt* s : {set_, get_, delete_, deleteAll_}) sqlite3_finalize(s);
  sqlite3_close_v2(db_);
}

std::string PrefsDatabase::Error(int sysErrno) const {
  std::string text = sqlite3_errmsg(db_);
  // "disk I/O error" alone does not tell a full disk from a read-only one.
  const int code = sqlite3_errcode(db_) & 0xff;
  if (!sysErrno) sysErrno = sqlite3_system_errno(db_);
  if (sysErrno && (code == SQLITE_IOERR || code == SQLITE_FULL || code == SQLITE_CANTOPEN))
    text += std::string(": ") + std::strerror(sysErrno);
  return text;
}

bool PrefsDatabase::Run(sqlite3_stmt* s) {
  StatementUse use{s};
  return sqlite3_step(s) == SQLITE_DONE;
}

bool PrefsDatabase::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string PrefsDatabase::Write(bool clearAll, const Changes& changes) {
  if (!Exec("BEGIN IMMEDIATE")) return Error(errno);
  bool ok = !clearAll || Run(deleteAll_);
  for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_stmt* s = value ? set_ : delete_;
    BindText(s, 1, key);
    if (value && std::holds_alternative<int>(*value)) sqlite3_bind_int64(s, 2, std::get<int>(*value));
    else if (value) BindText(s, 2, std::get<std::string>(*value));
    ok = Run(s);
  }
  if (ok && Exec("COMMIT")) return {};
  // What the system said to the failed call, before the calls below change it.
  std::string error = Error(errno);
  // A failed COMMIT may already have ended the transaction; ROLLBACK then fails harmlessly.
  Exec("ROLLBACK");
  return error;
}

sqlite3_stmt* PrefsDatabase::Find(std::string_view key) {
  BindText(get_, 1, key);
  return sqlite3_step(get_) == SQLITE_ROW ? get_ : nullptr;
}

std::optional<int> PrefsDatabase::GetInt(std::string_view key) {
  StatementUse use{get_};
  sqlite3_stmt* s = Find(key);
  if (!s || sqlite3_column_type(s, 0) != SQLITE_INTEGER) return std::nullopt;
  return static_cast<int>(sqlite3_column_int64(s, 0));
}

std::optional<std::string> PrefsDatabase::GetString(std::string_view key) {
  StatementUse use{get_};
  sqlite3_stmt* s = Find(key);
  if (!s || sqlite3_column_type(s, 0) != SQLITE_TEXT) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
}

bool PrefsDatabase::HasKey(std::string_view key) {
  StatementUse use{get_};
  return Find(key) != nullptr;
}

}  // namespace rw
