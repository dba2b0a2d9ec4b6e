#pragma once
// Reading and filling an IP-address box as the adapter forms do: all four octets at once.

#include "qztool/adapters/mdlSettingQZ.h"

class IPAddressTextBox;

// Each octet's text; empty for an empty octet box.
IpOctetTexts qzOctetsOf(const IPAddressTextBox *box);
void qzShowOctets(IPAddressTextBox *box, const IpOctetTexts &octets);
void qzShowIp(IPAddressTextBox *box, const Ipv4Bytes &ip);
