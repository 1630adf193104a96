// The floor of the recording figure: a Qt program that only reads the charger's port, as the
// monitor's link does (9600 8N1, readyRead, every byte read), and wakes once a second as the
// recording tick does, with nothing to draw, decode or keep.
//
//   bare_serial_reader DEVICE

#include <QCoreApplication>
#include <QSerialPort>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: bare_serial_reader DEVICE\n", stderr);
        return 2;
    }
    QSerialPort port;
    port.setPortName(QString::fromLocal8Bit(argv[1]));
    port.setBaudRate(QSerialPort::Baud9600);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bare_serial_reader: %s: %s\n", argv[1],
                     qPrintable(port.errorString()));
        return 1;
    }
    QObject::connect(&port, &QSerialPort::readyRead, &app, [&port] { port.readAll(); });
    // A pseudo-terminal whose other end closed reports read errors without end.
    QObject::connect(&port, &QSerialPort::errorOccurred, &app,
                     [&port](QSerialPort::SerialPortError e) {
                         if (e == QSerialPort::ReadError || e == QSerialPort::ResourceError) {
                             port.close();
                         }
                     });
    QTimer tick;
    tick.setInterval(1000);
    QObject::connect(&tick, &QTimer::timeout, &app, [] {});
    tick.start();
    return QCoreApplication::exec();
}
