; A stand-in system ROM for the window tests: 8 KB at 0xE000 whose reset vector
; starts the cartridge at 0x0000 at once, with no cartridge header, title screen
; or start-up music in between. The tests pass it with -b, so what they see and
; hear comes from their cartridge alone and not from the system ROM's screens.
        ORG     $E000
boot    JMP     $0000

        ORG     $FFFE
        FDB     boot
