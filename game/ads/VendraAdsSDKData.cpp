/*
 * Holds the advertising status in one file-local variable, so every reader in the process sees the
 * last value written, without needing an instance.
 */
#include "game/ads/VendraAdsSDKData.h"

namespace ProjectGrimhalde {
namespace {

InitializationStatusType status = InitializationStatusType::None;

}  // namespace

InitializationStatusType VendraAdsSDKData::InitializationStatus() {
    return status;
}

void VendraAdsSDKData::SetInitializationStatus(InitializationStatusType statusType) {
    status = statusType;
}

void VendraAdsSDKData::ResetForNewRun() {
    status = InitializationStatusType::None;
}

}  // namespace ProjectGrimhalde
