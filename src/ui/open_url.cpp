/*
 * Finds the button on its own object at creation and hands linkToOpen to the platform on a click;
 * an empty link does nothing.
 */
#include "ui/open_url.hpp"

#include "platform/ui/url_opener.hpp"

WM_REGISTER_COMPONENT(OpenUrl) { r.Field("linkToOpen", &OpenUrl::linkToOpen); }

void OpenUrl::OnCreated() {
  btnMain = GetGameObject().GetComponent<wm::Button>();
  m_widgets.Add(btnMain.Get(), &wm::Button::onClick, [this] { OpenInWeb(); });
}

void OpenUrl::OpenInWeb() {
  if (!linkToOpen.empty()) wm::UrlOpener::Open(linkToOpen);
}
