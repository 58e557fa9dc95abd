#include "UqvlMain.h"

#include "ErrorGuard.h"
#include "MediaPlayer.h"
#include "Placement.h"
#include "ProgramState.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace qvl {

namespace {

constexpr const char* SpeedKey = "Listening/Speed";
constexpr double SpeedStep = 0.05;

double OnStep(double speed) {
    const double stepped = std::round(speed / SpeedStep) * SpeedStep;
    return std::clamp(stepped, MediaPlayer::MinSpeed, MediaPlayer::MaxSpeed);
}

} // namespace

void TFormMain::BuildSpeedBox(QWidget* strip) {
    // In the strip's free space after "AMT": every other control keeps its place.
    SpeedBox = Named(new QDoubleSpinBox(strip), "SpeedBox");
    SpeedBox->setGeometry(624, 6, 62, 19);
    SpeedBox->setRange(MediaPlayer::MinSpeed, MediaPlayer::MaxSpeed);
    SpeedBox->setSingleStep(SpeedStep);
    SpeedBox->setDecimals(2);
    SpeedBox->setSuffix(QCoreApplication::translate("TFormMain", "×"));
    SpeedBox->setToolTip(QCoreApplication::translate("TFormMain", "Listening speed"));
    SpeedBox->setAccelerated(false);
    // Keys belong to the study window ([ and ], Space); the arrows and the wheel set it.
    SpeedBox->setFocusPolicy(Qt::NoFocus);
    SpeedBox->setValue(1.0);
}

void TFormMain::ConnectSpeed() {
    // Every play, stop and pause a handler asks for reaches the output once, after it,
    // with the span its rules give by then.
    MediaPlayer1.SetPoster([this](std::function<void()> commit) {
        QTimer::singleShot(0, this, [this, commit = std::move(commit)] {
            Guarded([this, &commit] {
                UpdateSpan();
                commit();
            });
        });
    });
    connect(SpeedBox, &QDoubleSpinBox::valueChanged, this,
            [this](double value) { Guarded([this, value] { SetSpeed(value); }); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { Guarded([this] { UpdateSpan(); }); });
    SetSpeed(State.Settings.Double(SpeedKey, 1.0, MediaPlayer::MinSpeed, MediaPlayer::MaxSpeed));
}

void TFormMain::SetSpeed(double speed) {
    const double stepped = OnStep(speed);
    if (SpeedBox->value() != stepped) {
        const QSignalBlocker quiet(SpeedBox);
        SpeedBox->setValue(stepped);
    }
    if (MediaPlayer1.Speed() != stepped) {
        MediaPlayer1.SetSpeed(stepped);
    }
    if (State.Settings.Double(SpeedKey, -1, MediaPlayer::MinSpeed, MediaPlayer::MaxSpeed) != stepped) {
        State.Settings.SetDouble(SpeedKey, stepped);
    }
}

void TFormMain::SpeedUp() {
    SetSpeed(Speed() + SpeedStep);
}

void TFormMain::SpeedDown() {
    SetSpeed(Speed() - SpeedStep);
}

void TFormMain::ResetSpeed() {
    SetSpeed(1.0);
}

double TFormMain::Speed() const {
    return MediaPlayer1.Speed();
}

} // namespace qvl
