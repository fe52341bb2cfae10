/*
 * Binds a popup's close button to the virtual OnClose, so an override runs without rebinding.
 */
#include "ui/ui_base.hpp"

WM_REGISTER_COMPONENT(UIBase) { r.Field("btnClose", &UIBase::btnClose); }

void UIBase::OnCreated() { BindClose(); }

void UIBase::BindClose() { m_widgets.Add(btnClose.Get(), &wm::Button::onClick, [this] { OnClose(); }); }

void UIBase::OnClose() { GetGameObject().SetActive(false); }
