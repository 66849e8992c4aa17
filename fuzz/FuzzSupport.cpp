/*
 * Gives the fuzz targets their process-wide setup and carries each input to the code under test.
 * The application, the scratch folder and the time zone are set up once and kept for all later
 * inputs, whereas files put in the folder are replaced from input to input. The two picture
 * workouts treat EInvalidGraphic as an ordinary refusal and let any other exception through, so
 * that it ends the run.
 */
#include "fuzz/FuzzSupport.h"

#include "grid/foundation/pictures/PictureContainer.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/files/ExeFolder.h"
#include "platform/picture/Graphic.h"
#include "platform/ui/paint/Canvas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace fuzz {

namespace {

// Made at the first call and held by pointer, so the folder lives until the exit handler in
// EnsureApplication deletes it.
QTemporaryDir* Scratch()
{
    static QTemporaryDir* folder = [] {
        auto* made = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/configurator-fuzz-XXXXXX"));
        made->setAutoRemove(true);
        return made;
    }();
    return folder;
}

// Pictures larger than this are only decoded, not drawn: drawing them says
// nothing more about the reader and costs the fuzzer its speed.
constexpr int Max_Drawn_Side = 1024;

// Frames beyond this many are counted but not decoded one by one.
constexpr int Max_Decoded_Frames = 16;

// Both sides must fit: 1024 x 1024 is drawn, 1025 x 1 is not.
bool Drawable(const TGraphic& graphic)
{
    return graphic.Width() <= Max_Drawn_Side && graphic.Height() <= Max_Drawn_Side;
}

void DrawSmall(const std::function<void(TCanvas&)>& draw)
{
    // A new QImage holds uninitialised pixels, hence the fill before drawing. The canvas is
    // declared after the image it paints on and so is destroyed first.
    QImage target(24, 24, QImage::Format_ARGB32);
    target.fill(0);
    TCanvas canvas(&target);
    draw(canvas);
}

} // namespace

void EnsureApplication()
{
    static QApplication* app = nullptr;
    if (app)
        return;
    // Qt picks its platform plugin while QApplication is constructed, so this must come before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, which therefore have to outlive this call.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
    platform::SetExeFolder(Scratch()->path());
    // The scratch folder goes when the process ends normally.
    std::atexit([] { delete Scratch(); });
}

QString ScratchFolder() { return Scratch()->path(); }

void UseZoneWithClockChanges()
{
    static const bool set = [] {
        if (!qEnvironmentVariableIsSet("TZ"))
            qputenv("TZ", "Europe/Berlin");
        // Makes the C library take up the TZ value just set.
        tzset();
        return true;
    }();
    (void)set;
}

QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

std::vector<QByteArray> SplitParts(const QByteArray& input, int maxParts)
{
    std::vector<QByteArray> parts;
    qsizetype from = 0;
    // Stops one short of maxParts to leave room for the remainder: with maxParts 2, the bytes a 0
    // b 0 c give "a" and "b 0 c". Empty input still gives one empty part.
    while (int(parts.size()) + 1 < maxParts) {
        const qsizetype zero = input.indexOf('\0', from);
        if (zero < 0)
            break;
        parts.push_back(input.mid(from, zero - from));
        from = zero + 1;
    }
    parts.push_back(input.mid(from));
    return parts;
}

QString PutFile(const QString& relativePath, const QByteArray& content, bool present)
{
    const QString path = ScratchFolder() + QLatin1Char('/') + relativePath;
    if (!present) {
        QFile::remove(path);
        return path;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncating keeps the tail of a longer earlier input out of this one.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
    return path;
}

bool ExerciseGraphic(TGraphic& graphic, const QByteArray& bytes)
{
    try {
        graphic.LoadFromStream(bytes);
    } catch (const EInvalidGraphic&) {
        return false;
    }
    const QImage image = graphic.toImage();
    if (Drawable(graphic))
        DrawSmall([&](TCanvas& canvas) { graphic.Draw(canvas, TRect{1, 1, 23, 23}); });
    // The saved bytes and the copy are not compared with anything; only running the code matters.
    QByteArray saved;
    graphic.SaveToStream(saved);
    const std::unique_ptr<TGraphic> copy = graphic.clone();
    (void)copy->Width();
    return true;
}

bool ExerciseFrames(THTMLPicture& picture, const QByteArray& bytes)
{
    try {
        picture.LoadFromStream(bytes);
    } catch (const EInvalidGraphic&) {
        return false;
    }
    (void)picture.MaxWidth();
    (void)picture.MaxHeight();
    const int frames = picture.FrameCount();
    // Frames are numbered from 1, so 40 frames are tried as 1 to 16.
    for (int n = 1; n <= std::min(frames, Max_Decoded_Frames); ++n) {
        (void)picture.GetFrameTime(n);
        try {
            picture.SetFrame(n);
        } catch (const EInvalidGraphic&) {
            // A frame that fails to decode is skipped, and the picture still counts as accepted.
            continue;
        }
        (void)picture.FrameXPos();
        (void)picture.FrameYPos();
        if (Drawable(picture))
            DrawSmall([&](TCanvas& canvas) { picture.RenderToCanvas(canvas, TRect{0, 0, 24, 24}); });
    }
    (void)picture.GetFrameTime(frames + 1);
    for (int tick = 0; tick < 4; ++tick)
        (void)picture.Step();
    picture.FrameNext();
    picture.FramePrev();
    (void)picture.toImage();
    return true;
}

} // namespace fuzz
