// The command ids the program gives the event table: commands on body regions, idle
// moments, guests' comings and goings and clicks on guests.
#pragma once

constexpr int IdleRandomOddId = 60;
constexpr int IdleRandomEvenId = 61;
constexpr int IdleHourFirstId = 62;           // 62 to 67 by the hour
constexpr int IdleWithGuestBase = 69;         // + guest 1 to 3
constexpr int GuestArrivesBase = 79;          // + guest
constexpr int GuestSentHomeBase = 89;         // + guest
constexpr int BodyRegionFactor = 100;         // region 1 to 3 × 100 + command 1 to 42
constexpr int HostClickedWithGuestBase = 469; // + guest
constexpr int GuestPartFactor = 100;          // part 5 to 8 × 100 + 69 + guest
constexpr int GuestPartBase = 69;
constexpr int SeatedGuestExtra = 1000; // the guest that sits, while it sits
constexpr int SittingGuest = 3;
