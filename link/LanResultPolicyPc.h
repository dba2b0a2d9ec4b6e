#pragma once
// QVR-PC's result rows: no adapter commands, no unit-version check, a refused connection is
// passed on as a refusal event, and the version text names the data-input program.

#include "link/LanResultPolicy.h"

class LanResultPolicyPc final : public LanResultPolicy {
public:
    bool hasAdapterCommands() const override { return false; }
    bool checksUnitVersion() const override { return false; }

protected:
    std::optional<LanVerdict> programRow(const LanResultQuery &) const override { return {}; }
    QString updateProgramAdvice() const override;
    QString programVersionLabel() const override;
};
