#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/forms/BindableObject.h"
#include "platform/forms/ValueTypes.h"

namespace xf {

class NameScope;

// A node of the element tree. A parent holds its children; a child refers back weakly. Children
// inherit the parent's binding context unless they have one of their own.
class Element : public BindableObject {
 public:
  std::shared_ptr<Element> Parent() const { return parent_.lock(); }
  const std::vector<std::shared_ptr<Element>>& LogicalChildren() const { return children_; }
  const RefObject* Holder() const override { return parent_.lock().get(); }

  // The object that page markup named with x:Name, looked up in the name scope of this element
  // or else of its nearest ancestor that has one; nullptr when the name is unknown or the
  // object is gone (the scope does not keep objects alive).
  std::shared_ptr<RefObject> FindByName(std::string_view name) const;
  template <class T>
  std::shared_ptr<T> FindByName(std::string_view name) const {
    return std::dynamic_pointer_cast<T>(FindByName(name));
  }
  const std::shared_ptr<const NameScope>& GetNameScope() const { return nameScope_; }
  void SetNameScope(std::shared_ptr<const NameScope> scope) { nameScope_ = std::move(scope); }

 protected:
  // Null children are refused (ArgumentException); a child with another parent moves here.
  void AddLogicalChild(const std::shared_ptr<Element>& child);
  void RemoveLogicalChild(const std::shared_ptr<Element>& child);
  void OnBindingContextChanged() override;
  void ForEachHeld(const std::function<void(BindableObject&)>& visit) override;

 private:
  std::weak_ptr<Element> parent_;
  std::vector<std::shared_ptr<Element>> children_;
  std::shared_ptr<const NameScope> nameScope_;
};

struct Rectangle {
  double X = 0, Y = 0, Width = -1, Height = -1;
};

// Something that takes part in layout: it is measured against constraints and then given its
// bounds. A negative width or height request means "no request".
class View : public Element {
 public:
  static const BindableProperty WidthRequestProperty;
  static const BindableProperty HeightRequestProperty;
  double WidthRequest() const { return Get<double>(WidthRequestProperty); }
  void SetWidthRequest(double value) { Set(WidthRequestProperty, value); }
  double HeightRequest() const { return Get<double>(HeightRequestProperty); }
  void SetHeightRequest(double value) { Set(HeightRequestProperty, value); }

  SizeRequest Measure(double widthConstraint, double heightConstraint);
  void Layout(const Rectangle& bounds) { bounds_ = bounds; }
  const Rectangle& Bounds() const { return bounds_; }

 protected:
  // The base measure: the requested size, 0 where nothing is requested.
  virtual SizeRequest OnMeasure(double widthConstraint, double heightConstraint);

 private:
  Rectangle bounds_;
};

enum class StackOrientation { Vertical = 0, Horizontal = 1 };
enum class ScrollOrientation { Vertical = 0, Horizontal = 1, Both = 2 };

// A view holding other views.
class Layout : public View {
 public:
  const std::vector<std::shared_ptr<View>>& Children() const { return views_; }
  void Add(const std::shared_ptr<View>& view);
  void Remove(const std::shared_ptr<View>& view);

 private:
  std::vector<std::shared_ptr<View>> views_;
};

class StackLayout : public Layout {
 public:
  StackOrientation Orientation() const { return orientation_; }
  void SetOrientation(StackOrientation value) { orientation_ = value; }

 private:
  StackOrientation orientation_ = StackOrientation::Vertical;
};

class ContentView : public Layout {
 public:
  std::shared_ptr<View> Content() const { return content_; }
  void SetContent(const std::shared_ptr<View>& view);

 private:
  std::shared_ptr<View> content_;
};

class ScrollView : public ContentView {
 public:
  ScrollOrientation Orientation() const { return orientation_; }
  void SetOrientation(ScrollOrientation value) { orientation_ = value; }

 private:
  ScrollOrientation orientation_ = ScrollOrientation::Vertical;
};

class Page : public Element {
 public:
  std::shared_ptr<View> Content() const { return content_; }
  void SetContent(const std::shared_ptr<View>& view);

 private:
  std::shared_ptr<View> content_;
};

class ContentPage : public Page {};

// The application object: it holds the main page.
class Application : public Element {
 public:
  static std::shared_ptr<Application> Current() { return current_.lock(); }
  static void SetCurrent(const std::shared_ptr<Application>& app) { current_ = app; }
  std::shared_ptr<Page> MainPage() const { return mainPage_; }
  void SetMainPage(const std::shared_ptr<Page>& page);

  // The host tells the application about its life: started (its main page shown), sent to sleep
  // and resumed.
  void SendStart() { OnStart(); }
  void SendSleep() { OnSleep(); }
  void SendResume() { OnResume(); }

 protected:
  virtual void OnStart() {}
  virtual void OnSleep() {}
  virtual void OnResume() {}

 private:
  static std::weak_ptr<Application> current_;
  std::shared_ptr<Page> mainPage_;
};

}  // namespace xf
