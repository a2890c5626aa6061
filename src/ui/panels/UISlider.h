#pragma once
#include <string>
#include <vector>

#include "platform/canvas/Image.h"
#include "platform/core/Ref.h"
#include "ui/UIBase.h"
#include "ui/UIText.h"

// The in-game multiplier bar: fills with the star's charm level and shows the
// multiplier it stands for on a marker riding along the bar.
class UISlider : public UIBase {
 public:
  std::vector<rw::Ref<rw::Image>> Imgs;
  rw::Ref<rw::Transform> ShowTr;
  rw::Ref<UIText> ShowText;
  rw::Ref<rw::GameObject> WinGo;
  rw::Ref<rw::Image> FillImg;
  std::vector<std::string> Colors{"36BD37", "1EDD00", "26F10F", "A2FF19", "FFF500",
                                  "FFC714", "FF9C01", "FE7847", "FE4756", "EB010F"};

  void OnInit() override;
  void OnOpen(const UIObjs& objs) override;
  void UpdateFill(float value);

 private:
  // Local y of the bar's bottom edge (y0 - h/2), read from the fill now.
  float BarBottom(float* height) const;
  void ResetBar();
};
