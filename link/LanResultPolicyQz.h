#pragma once
// The adapter tool's result rows: its adapter commands (registration data, monitoring and the
// unit's remote-broadcast registrations) with their own texts, a refused connection as an
// error, the unit-version check, and the version text naming the setting program.

#include "link/LanResultPolicy.h"

class LanResultPolicyQz final : public LanResultPolicy {
public:
    bool hasAdapterCommands() const override { return true; }
    bool checksUnitVersion() const override { return true; }

protected:
    std::optional<LanVerdict> programRow(const LanResultQuery &query) const override;
    QString updateProgramAdvice() const override;
    QString programVersionLabel() const override;

private:
    // The "nothing registered" answers of the adapter commands say which data is missing.
    static LanVerdict noAdapterDataRow(quint8 detail);
};
