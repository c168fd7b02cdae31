// The Windows half of base/PlatformPicture.h: the Windows Imaging Component,
// which every Windows has, decodes PNG and JPEG.
#if defined(_WIN32)

// The component's GUIDs are defined here rather than taken from a library.
#include <initguid.h>
// After initguid.h.
#include <objbase.h>
#include <wincodec.h>
#include <windows.h>

#include <cstddef>
#include <utility>

#include "base/PlatformPicture.h"

namespace pomvella::platform {
namespace {

// Owns one reference to a COM object.
template <typename Interface> class ComRef {
public:
    ComRef() = default;
    ~ComRef()
    {
        if (pointer_ != nullptr)
            pointer_->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    Interface* operator->() const { return pointer_; }
    Interface* Get() const { return pointer_; }
    Interface** Out() { return &pointer_; }
    void** OutVoid() { return reinterpret_cast<void**>(&pointer_); }

private:
    Interface* pointer_ = nullptr;
};

// COM for this thread while it lives; a thread that already has it (the
// window's) keeps its own.
class ComForThread {
public:
    ComForThread() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) { }
    ~ComForThread()
    {
        if (initialised_)
            CoUninitialize();
    }
    ComForThread(const ComForThread&) = delete;
    ComForThread& operator=(const ComForThread&) = delete;

private:
    bool initialised_;
};

// True when the frame's own pixels have more than 8 bits a channel.
bool HasSixteenBitSamples(IWICImagingFactory* factory, const WICPixelFormatGUID& format)
{
    ComRef<IWICComponentInfo> component;
    if (FAILED(factory->CreateComponentInfo(format, component.Out())))
        return false;
    ComRef<IWICPixelFormatInfo> info;
    if (FAILED(component->QueryInterface(IID_IWICPixelFormatInfo, info.OutVoid())))
        return false;
    UINT bits = 0;
    UINT channels = 0;
    if (FAILED(info->GetBitsPerPixel(&bits)) || FAILED(info->GetChannelCount(&channels)) || channels == 0)
        return false;
    return bits / channels > 8;
}

// Copies the frame converted to format into pixels; false when it cannot.
bool CopyAs(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame, const WICPixelFormatGUID& format, UINT width,
            UINT height, UINT pixelBytes, std::vector<std::uint8_t>& pixels)
{
    ComRef<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.Out())) ||
        FAILED(converter->Initialize(frame, format, WICBitmapDitherTypeNone, nullptr, 0.0, WICBitmapPaletteTypeCustom)))
        return false;
    const UINT stride = width * pixelBytes;  // width × height fits the bound: no overflow
    pixels.assign(static_cast<std::size_t>(stride) * height, 0);
    if (pixels.empty())
        return true;
    return SUCCEEDED(converter->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size()), pixels.data()));
}

// Copies a frame of 16-bit samples, channels of them a pixel (4: RGBA, 3:
// RGB, 1: grey), into 16-bit RGBA, alpha at full where the frame has none.
bool CopyNative(IWICBitmapFrameDecode* frame, UINT width, UINT height, UINT channels, std::vector<std::uint8_t>& pixels)
{
    const std::size_t count = static_cast<std::size_t>(width) * height;
    const UINT stride = width * channels * 2;  // width × height fits the bound: no overflow
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(stride) * height);
    if (!samples.empty() &&
        FAILED(frame->CopyPixels(nullptr, stride, static_cast<UINT>(samples.size()), samples.data())))
        return false;
    pixels.assign(count * 8, 0xff);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* in = samples.data() + i * channels * 2;
        std::uint8_t* out = pixels.data() + i * 8;
        for (UINT channel = 0; channel < 4; ++channel) {
            if (channel == 3 && channels != 4)
                break;  // opaque: the 0xff the pixels start with
            const UINT from = channels == 1 ? 0 : channel;
            out[2 * channel] = in[2 * from];
            out[2 * channel + 1] = in[2 * from + 1];
        }
    }
    return true;
}

}  // namespace

SystemPicture DecodePictureBySystem(ByteSpan file, std::uint64_t maxPixels)
{
    SystemPicture picture;
    if (file.size() > MAXDWORD)
        return picture;
    ComForThread com;
    ComRef<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                factory.OutVoid())))
        return picture;
    ComRef<IWICStream> stream;
    // The stream only reads the bytes; the call takes them as non-const.
    if (FAILED(factory->CreateStream(stream.Out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(file.data()), static_cast<DWORD>(file.size()))))
        return picture;
    ComRef<IWICBitmapDecoder> decoder;
    ComRef<IWICBitmapFrameDecode> frame;
    if (FAILED(
            factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Out())) ||
        FAILED(decoder->GetFrame(0, frame.Out())))
        return picture;

    UINT width = 0;
    UINT height = 0;
    WICPixelFormatGUID format{};
    if (FAILED(frame->GetSize(&width, &height)) || FAILED(frame->GetPixelFormat(&format)))
        return picture;
    picture.width = width;
    picture.height = height;
    if (static_cast<std::uint64_t>(width) * height > maxPixels) {
        picture.outcome = SystemPicture::Outcome::TooLarge;
        return picture;
    }

    if (IsEqualGUID(format, GUID_WICPixelFormat64bppRGBA) || IsEqualGUID(format, GUID_WICPixelFormat48bppRGB) ||
        IsEqualGUID(format, GUID_WICPixelFormat16bppGray)) {
        // 16-bit samples as the file holds them, widened to RGBA here: the
        // system's converters may take the high byte instead of rounding.
        const UINT channels = IsEqualGUID(format, GUID_WICPixelFormat64bppRGBA)  ? 4
                              : IsEqualGUID(format, GUID_WICPixelFormat48bppRGB) ? 3
                                                                                 : 1;
        if (!CopyNative(frame.Get(), width, height, channels, picture.pixels))
            return picture;
        picture.sixteenBits = true;
    } else if (HasSixteenBitSamples(factory.Get(), format) &&
               CopyAs(factory.Get(), frame.Get(), GUID_WICPixelFormat64bppRGBA, width, height, 8, picture.pixels)) {
        picture.sixteenBits = true;
    } else if (CopyAs(factory.Get(), frame.Get(), GUID_WICPixelFormat32bppBGRA, width, height, 4, picture.pixels)) {
        for (std::size_t i = 0; i + 3 < picture.pixels.size(); i += 4)
            std::swap(picture.pixels[i], picture.pixels[i + 2]);  // BGRA to RGBA
    } else {
        picture.pixels.clear();
        return picture;
    }
    picture.outcome = SystemPicture::Outcome::Decoded;
    return picture;
}

}  // namespace pomvella::platform

#endif
