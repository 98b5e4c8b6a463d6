/*
 * Holds one feed record as plain data: the parser fills it through the setters, the catalogue
 * filters on it and the panel displays it. It validates nothing itself, so whatever text the
 * parser accepts is stored as it came. Its users both move and copy records, so the class has to
 * stay movable and copyable.
 */
#pragma once

#include <cstdint>
#include <string>

namespace promotion {

// One promoted app of the ranking feed. Every text is "" and the rank 0 until the feed fills them.
class Link {
  public:
    // Getter and setter share one name: Name() reads, Name(value) writes. The getter returns a
    // reference into the record, which must not be used once the record is destroyed or moved, as
    // dataFromJSon does with promotable ones.
    const std::string& Name() const { return name; }
    // Takes the text by value and moves it in, so the parser can hand over its string without
    // copying the characters.
    void Name(std::string value) { name = std::move(value); }
    int32_t Rank() const { return rank; }
    // Any 32-bit value is accepted, including 0 and negative ones.
    void Rank(int32_t value) { rank = value; }
    const std::string& Description() const { return description; }
    void Description(std::string value) { description = std::move(value); }
    // Filled from the feed key "bundleIdA". isPromotable tests it, and a slot press sends it to
    // the store opener; it may be text that is not a valid package name.
    const std::string& BundelIdA() const { return bundelIdA; }
    void BundelIdA(std::string value) { bundelIdA = std::move(value); }
    const std::string& BundleIdI() const { return bundleIdI; }
    void BundleIdI(std::string value) { bundleIdI = std::move(value); }
    const std::string& ProductId() const { return productId; }
    void ProductId(std::string value) { productId = std::move(value); }
    const std::string& IconiOS() const { return iconiOS; }
    void IconiOS(std::string value) { iconiOS = std::move(value); }
    // A file name, not an address; the publisher server's iconUrl builds the address or refuses
    // the name.
    const std::string& IconAndroid() const { return iconAndroid; }
    void IconAndroid(std::string value) { iconAndroid = std::move(value); }
    const std::string& DownloadiOS() const { return downloadiOS; }
    void DownloadiOS(std::string value) { downloadiOS = std::move(value); }
    const std::string& DownloadAndroid() const { return downloadAndroid; }
    void DownloadAndroid(std::string value) { downloadAndroid = std::move(value); }
    // Stays text even if the feed sends a number: 50 is kept as "50".
    const std::string& Points() const { return points; }
    void Points(std::string value) { points = std::move(value); }
    const std::string& DownloadMac() const { return downloadMac; }
    void DownloadMac(std::string value) { downloadMac = std::move(value); }
    const std::string& DownloadWindows() const { return downloadWindows; }
    void DownloadWindows(std::string value) { downloadWindows = std::move(value); }
    const std::string& DownloadSteam() const { return downloadSteam; }
    void DownloadSteam(std::string value) { downloadSteam = std::move(value); }
    const std::string& DownloadGamesroom() const { return downloadGamesroom; }
    void DownloadGamesroom(std::string value) { downloadGamesroom = std::move(value); }
    const std::string& DownloadPlayOnline() const { return downloadPlayOnline; }
    void DownloadPlayOnline(std::string value) { downloadPlayOnline = std::move(value); }

  private:
    std::string name;
    int32_t rank = 0;
    std::string description;
    std::string bundelIdA;
    std::string bundleIdI;
    std::string productId;
    std::string iconiOS;
    std::string iconAndroid;
    std::string downloadiOS;
    std::string downloadAndroid;
    std::string downloadMac;
    std::string downloadWindows;
    std::string downloadSteam;
    std::string downloadGamesroom;
    std::string downloadPlayOnline;
    std::string points;
};

} // namespace promotion
