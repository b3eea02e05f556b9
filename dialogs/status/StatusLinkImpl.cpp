#include "dialogs/status/StatusLinkImpl.h"

#include "dialogs/status/gwStatus.h"

void StatusLinkImpl::SetDirty(uint32_t mask) {
  if (g_Status) g_Status->SetDirty(mask);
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
