#pragma once
// AdRevenueDTO: the revenue of one paid impression. Revenue (dollars for the one impression) and
// Ecpm (cents per thousand impressions) are kept consistent: setting either sets the other.
//
//   AdRevenueDTO revenue;
//   revenue.SetRevenue(0.0015);   // Ecpm() 150, EcpmInDollar() 1.5
//
// A new record holds 0 and 0.

namespace QuillmoorGames::TolvaneModule {

class AdRevenueDTO {
 public:
  double Revenue() const { return _revenue; }
  void SetRevenue(double revenue) {
    _revenue = revenue;
    _ecpm = revenue * 1000.0 * 100.0;
  }
  double Ecpm() const { return _ecpm; }
  void SetEcpm(double ecpm) {
    _ecpm = ecpm;
    _revenue = ecpm / 100000.0;
  }
  // Dollars per thousand impressions.
  double EcpmInDollar() const { return _ecpm / 100.0; }

 private:
  double _revenue = 0;
  double _ecpm = 0;
};

}  // namespace QuillmoorGames::TolvaneModule
