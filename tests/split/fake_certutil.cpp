// Stands in for the system's certutil where it gives no checksums (wine's
// does not), so that the tests can run the Windows join script's checksum
// comparison: `certutil -hashfile FILE SHA256` prints what certutil prints.
// With CORVANE_SPACED_DIGEST set, the digits come in pairs with a blank
// between them, as older systems print them.
#include "platform/sha256.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4 || arguments[1] != QLatin1String("-hashfile") || arguments[3] != QLatin1String("SHA256"))
        return 1;
    QFile file(arguments[2]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("CertUtil: -hashfile command FAILED\r\n");
        return 2;
    }
    QString hex = corvane::hexOf(corvane::sha256Of(file.readAll()));
    if (qEnvironmentVariableIsSet("CORVANE_SPACED_DIGEST")) {
        for (qsizetype at = hex.size() - 2; at > 0; at -= 2)
            hex.insert(at, QLatin1Char(' '));
    }
    std::printf("SHA256 hash of %s:\r\n%s\r\nCertUtil: -hashfile command completed successfully.\r\n",
                arguments[2].toLocal8Bit().constData(), hex.toLatin1().constData());
    return 0;
}
