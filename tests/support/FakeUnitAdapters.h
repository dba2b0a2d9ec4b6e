#pragma once
// What the fake main unit holds for the adapter tool: the adapter registration image it was
// sent last (0x84) and hands out (0x81/0x82), its remote-broadcast registrations (0xD1/0xD2)
// and the PC registered for status datagrams (0x8A).

#include <QByteArray>
#include <QHostAddress>
#include <array>
#include <cstdint>

class FakeUnitAdapters {
public:
    static constexpr int ImageSize = 6592;    // "QZREGIST.DAT" as the unit keeps it
    static constexpr int RemoteCount = 50;

    const QByteArray &image() const { return m_image; }
    bool hasImage() const { return !m_image.isEmpty(); }
    void setImage(const QByteArray &image) { m_image = image; }

    // The unit's setting "リモート放送の使用": 3 all 50 numbers (the adapter commands need it).
    std::uint8_t remoteUseMode() const { return m_remoteUseMode; }
    void setRemoteUseMode(std::uint8_t mode) { m_remoteUseMode = mode; }
    void setRemoteState(int number, std::uint8_t state) { m_remoteStates[number - 1] = state; }
    // Start chime, message, repeat count, end chime of a number.
    void setRemoteRecord(int number, const std::array<std::uint8_t, 4> &record) { m_remoteRecords[number - 1] = record; }
    // The body of the 0xD2 frame (bytes 21-272).
    QByteArray remoteEntryBody() const;

    // The PC registered for status datagrams; a null address when none.
    struct Registration {
        QHostAddress address;
        quint16 port = 0;
        std::uint8_t interval = 0; // seconds
    };
    const Registration &registration() const { return m_registration; }
    bool registered() const { return !m_registration.address.isNull(); }
    void setRegistration(const Registration &registration) { m_registration = registration; }
    void cancelRegistration() { m_registration = {}; }

private:
    QByteArray m_image;
    std::uint8_t m_remoteUseMode = 3;
    std::array<std::uint8_t, RemoteCount> m_remoteStates{};
    std::array<std::array<std::uint8_t, 4>, RemoteCount> m_remoteRecords{};
    Registration m_registration;
};
