#pragma once
#include <google/protobuf/message.h>

#include <optional>
#include <string>
#include <string_view>

// Protobuf messages to and from bytes.
class ProtoHelper {
 public:
  static std::string Serialize(const google::protobuf::Message& message) {
    return message.SerializeAsString();
  }
  // None when the bytes are not a message of type T.
  template <class T>
  static std::optional<T> Deserialize(std::string_view bytes) {
    T message;
    if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) return std::nullopt;
    return message;
  }
  // A deep copy by a round trip through bytes.
  template <class T>
  static T MemCopy(const T& message) {
    T copy;
    copy.ParseFromString(Serialize(message));
    return copy;
  }
};
