// Small helpers the shared dialogs' windows have in common: the main window they open over,
// conversions between twips (the unit stored sizes use, 1440 to the inch) and pixels, and the
// normal mouse pointer while a modal window is up.
#pragma once

class QHBoxLayout;
class QPushButton;
class QWidget;

// The main window as a widget, or nullptr when there is none.
QWidget* FormSupport_MainWindow();

// Twips to pixels and back at the widget's logical resolution (96 per inch without a widget),
// rounding half to even.
int FormSupport_TwipsToPixelsX(const QWidget* widget, double twips);
int FormSupport_TwipsToPixelsY(const QWidget* widget, double twips);
double FormSupport_PixelsToTwipsX(const QWidget* widget, int pixels);
double FormSupport_PixelsToTwipsY(const QWidget* widget, int pixels);

// The OK and Cancel buttons of a small modal window, right-aligned in a new row for the caller's
// layout: Enter presses OK; Cancel never becomes the default when it has the focus.
QHBoxLayout* FormSupport_OkCancelRow(QPushButton* ok, QPushButton* cancel);

// Shows the normal arrow while it lives (over an hourglass the caller may have set) and puts
// the previous pointer back at the end.
class FormSupport_NormalPointer {
public:
    FormSupport_NormalPointer();
    ~FormSupport_NormalPointer();
    FormSupport_NormalPointer(const FormSupport_NormalPointer&) = delete;
    FormSupport_NormalPointer& operator=(const FormSupport_NormalPointer&) = delete;
};
