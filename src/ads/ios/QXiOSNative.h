#pragma once
#include <memory>
#include <optional>
#include <string>

// The native functions of the maker's SDK on iOS. A phone build installs the binding
// that calls the C functions of the SDK; the native side answers through IOSListener.
class QXiOSNative {
 public:
  virtual ~QXiOSNative() = default;

  virtual bool isReadyIntersitial() = 0;
  virtual bool isReadyRewardVideo() = 0;
  virtual bool isReadyBanner() = 0;
  virtual void showIntersitial() = 0;
  virtual void showRewardVideo() = 0;
  virtual void showBannerView() = 0;
  virtual void removeBannerView() = 0;
  virtual void show_evaViewMethod() = 0;
  // eventData is a JSON object text, or none.
  virtual void sendEvent(const std::string& eventName, const std::optional<std::string>& eventData) = 0;
  virtual int Inter_showpacingCallBack() = 0;
  // A JSON array of the ad-point ids that are switched off.
  virtual std::string show_pointInfo() = 0;

  static void Install(std::shared_ptr<QXiOSNative> native);
  // The installed binding, or null (a build without the SDK).
  static std::shared_ptr<QXiOSNative> Get();
};
