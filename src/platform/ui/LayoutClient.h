#pragma once
// For components that position things after layout has sized them (a scroll
// view keeping its content at a scroll position). Derive from Component and
// from this; the layout pass calls AfterLayout once the sizes under the
// element are final and again moves what it changed.
namespace pandal {

class RectTransform;

class LayoutClient {
public:
    virtual void AfterLayout(RectTransform& self) = 0;

protected:
    ~LayoutClient() = default;
};

} // namespace pandal
