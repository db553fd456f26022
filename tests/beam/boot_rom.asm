; A stand-in system ROM for the picture test: 8 KB at 0xE000 whose reset vector
; starts the cartridge at 0x0000 straight away, with nothing of the system ROM's
; own start-up, so the test sees only what the cartridge draws.

          ORG $E000
reset     JMP $0000

          ORG $FFFE
          FDB reset
