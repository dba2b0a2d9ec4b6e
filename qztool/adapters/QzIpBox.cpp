/*
 * Copies all four octets between an address box and an array; the box numbers them from 1, the
 * array from 0, hence n - 1.
 */
#include "qztool/adapters/QzIpBox.h"

#include "link/IPAddressTextBox.h"

IpOctetTexts qzOctetsOf(const IPAddressTextBox *box)
{
    IpOctetTexts octets;
    for (int n = 1; n <= 4; ++n)
        octets[n - 1] = box->IpAddress(n).toString();
    return octets;
}

void qzShowOctets(IPAddressTextBox *box, const IpOctetTexts &octets)
{
    for (int n = 1; n <= 4; ++n)
        box->setIpAddress(n, octets[n - 1]);
}

void qzShowIp(IPAddressTextBox *box, const Ipv4Bytes &ip) { qzShowOctets(box, qzIpTexts(ip)); }
