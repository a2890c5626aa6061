#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "platform/routines/Routine.h"

// Looks the device's city and province up from its IP address, once per start.
class LocalCityGet {
 public:
  struct Point {
    std::string x, y;
  };
  struct Address_Detail {
    std::string city;
    int city_code = 0;
    std::string district, province, street, street_number;
  };
  struct Content {
    std::string address;
    std::optional<Address_Detail> address_detail;
    std::optional<Point> point;
  };
  struct ResponseBody {
    std::string address;
    std::optional<Content> content;
    int status = 0;
  };

  static inline std::string url;
  static inline std::optional<ResponseBody> response;

  // Starts the request on the routine runner; without a configured service it only
  // says so.
  static void OnInit();
  static rw::Routine Request();
  // Empty until a reply with the address details has arrived.
  static std::string City();
  static std::string Province();

  // The reply decoded by field name; fields of another type are left empty. None (and
  // one log line) when the text is not a JSON object.
  static std::optional<ResponseBody> Decode(const std::string& text);
  // The request address from the settings; empty when the service is not configured.
  static std::string BuildUrl();
};
