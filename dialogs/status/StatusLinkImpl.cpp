/*
 * Forwards the match's status calls to g_Status and drops them while it is null. The pointer is
 * tested on each call, so the link may be called before the display exists or after it is gone.
 * ShowMessage alone takes another path, through the dialogs link.
 */
#include "dialogs/status/StatusLinkImpl.h"

#include "dialogs/interface/DialogsLink.h"
#include "dialogs/status/gwStatus.h"

void StatusLinkImpl::SetDirty(uint32_t mask) {
  if (g_Status) g_Status->SetDirty(mask);
}
void StatusLinkImpl::UpdateHelpText() {
  if (g_Status) g_Status->UpdateHelpText();
}
void StatusLinkImpl::UpdateAll() {
  if (g_Status) g_Status->UpdateAll();
}
void StatusLinkImpl::ShowReplayInfo(bool on) {
  if (g_Status) g_Status->ShowReplayInfo(on);
}
void StatusLinkImpl::ShowAmplifyState(bool on) {
  if (g_Status) g_Status->ShowAmplifyState(on);
}
void StatusLinkImpl::ShowRecordBar(bool on) {
  if (g_Status) g_Status->ShowRecordBar(on);
}
void StatusLinkImpl::ShowShotResult() {
  if (g_Status) g_Status->ShowShotResult();
}
void StatusLinkImpl::HideStatusBanner() {
  if (g_Status) g_Status->HideStatusBanner();
}
void StatusLinkImpl::RefreshStatusBanner() {
  if (g_Status) g_Status->RefreshStatusBanner();
}
void StatusLinkImpl::ResetPanels() {
  if (g_Status) g_Status->ResetPanels();
}
void StatusLinkImpl::UpdateBallOn() {
  if (g_Status) g_Status->UpdateBallOn();
}
// A starting shot has no handler of its own on the display; it just takes the banner away.
void StatusLinkImpl::ShotStarting() {
  if (g_Status) g_Status->HideStatusBanner();
}
void StatusLinkImpl::ShowFrameRate(bool on) {
  if (g_Status) g_Status->ShowFrameRate(on);
}

void StatusLinkImpl::SetFrameRate(float fps) {
  if (g_Status) g_Status->SetFrameRate(fps);
}

void StatusLinkImpl::UpdateScores() {
  if (g_Status) g_Status->UpdateScores();
}
// Works without a status display. Null arguments become empty texts, and OK is the only button
// caption set.
void StatusLinkImpl::ShowMessage(const char* title, const char* text) {
  MessageBoxSpec box;
  box.title = title ? title : "";
  box.body = text ? text : "";
  box.first = "OK";
  links::Dialogs().PushMessageBox(box);
}
