#pragma once
// Containers and the layouts that size and place their children.
#include <memory>
#include <vector>

#include "kit/core/ui/control.h"

namespace kit {

enum class ChildAlign { kStart, kCenter, kEnd };

class Container : public Control {
 public:
  ~Container() override;
  static const ControlClass kClass;
  const ControlClass& Class() const override { return kClass; }

  // Takes ownership; appends at the end.
  virtual bool Add(Control* control);
  bool Remove(Control* control);  // deletes it
  int Count() const { return static_cast<int>(items_.size()); }
  Control* ItemAt(int index) const;
  int IndexOf(const Control* control) const;
  const Rect& Inset() const { return inset_; }

  void SetAttribute(const std::wstring& name, const std::wstring& value) override;
  void SetPos(const Rect& rect) override;
  void SetSite(ControlSite* site, Control* parent) override;
  Control* FindByName(const std::wstring& name) override;
  Control* HitTest(Point p) override;
  void Paint(Canvas& canvas, const Rect& dirty) override;
  // Places a floating child at its fixed position relative to this control's top-left corner.
  void PlaceFloating(Control* child);

 protected:
  // The rectangle less the inset: in design units for layout, in client pixels for painting
  // and hit testing.
  Rect DesignInnerRect() const;
  Rect InnerRect() const { return ToDevice(DesignInnerRect()); }
  void PassVisibilityToChildren() override;
  // A container's image is the backdrop of what it holds.
  bool BkImageIsContent() const override { return false; }
  // Lays out the children inside inner; the plain container gives each the whole of it.
  virtual void LayoutChildren(const Rect& inner);

  std::vector<Control*> items_;
  Rect inset_;
  int childPadding_ = 0;
  ChildAlign childAlign_ = ChildAlign::kStart;
  ChildAlign childVAlign_ = ChildAlign::kStart;
};

class VerticalLayout : public Container {
 public:
  static const ControlClass kClass;
  const ControlClass& Class() const override { return kClass; }

 protected:
  void LayoutChildren(const Rect& inner) override;
};

class HorizontalLayout : public Container {
 public:
  static const ControlClass kClass;
  const ControlClass& Class() const override { return kClass; }

 protected:
  void LayoutChildren(const Rect& inner) override;
};

class TabLayout : public Container {
 public:
  static const ControlClass kClass;
  const ControlClass& Class() const override { return kClass; }
  // The first visible child added becomes the selected page; later ones are hidden.
  bool Add(Control* control) override;
  // Out of range or already selected: nothing happens and false is returned.
  bool SelectPage(int index, bool notify = true);
  int SelectedIndex() const { return selected_; }
  using Container::Count;

 protected:
  void LayoutChildren(const Rect& inner) override;

 private:
  int selected_ = -1;
};

}  // namespace kit
