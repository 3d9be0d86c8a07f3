"""The rider's animations, written as key poses (figure space, see rigdef)."""

import math

import motion as M
import parts as P
import rigdef as R
from motion import K

GA = R.GROUND + R.ANKLE          # ankle height with the sole on the street
DECK = R.DECK

# --- pose library --------------------------------------------------------------------
CROUCH = dict(hip_x=-6.0, hip_y=322.0, hip_rot=88.0, torso_rot=62.0, neck_rot=72.0, head_rot=88.0,
              ua_l=-40.0, fa_l=-4.0, hd_l=-20.0, ua_r=-132.0, fa_r=-162.0, hd_r=-170.0)
POP = dict(hip_x=4.0, hip_y=430.0, hip_rot=90.0, torso_rot=80.0, neck_rot=86.0, head_rot=96.0,
           ua_l=24.0, fa_l=56.0, hd_l=40.0, ua_r=-150.0, fa_r=-178.0, hd_r=-180.0,
           board_y=34.0, board_rot=20.0, board_x=-6.0, foot_l_u=170.0, foot_r_u=-225.0)
TUCK = dict(hip_x=-10.0, hip_y=392.0, hip_rot=92.0, torso_rot=70.0, neck_rot=78.0, head_rot=92.0,
            board_y=118.0, board_rot=-4.0, foot_l_u=130.0, foot_r_u=-140.0,
            ua_l=-6.0, fa_l=34.0, hd_l=20.0, ua_r=-158.0, fa_r=-126.0, hd_r=-118.0)
BALANCE = dict(hip_y=420.0, torso_rot=86.0, neck_rot=88.0, head_rot=94.0,
               ua_l=14.0, fa_l=24.0, hd_l=10.0, ua_r=166.0, fa_r=156.0, hd_r=150.0)
STAND = dict(leg_l="ik", leg_r="ik", ankle_l_x=70.0, ankle_l_y=GA, ankle_r_x=-86.0, ankle_r_y=GA,
             knee_l=1.0, knee_r=1.0, foot_l_rot=0.0, foot_r_rot=0.0,
             hip_x=-6.0, hip_y=382.0, hip_rot=90.0, torso_rot=86.0, neck_rot=88.0, head_rot=92.0,
             att_board=None, att_item="board_bottom",
             ua_l=-84.0, fa_l=-6.0, hd_l=-90.0, item_rot=0.0,
             ua_r=-118.0, fa_r=-18.0, hd_r=-60.0)


def merge(*ds, **kw):
    out = {}
    for d in ds:
        out.update(d)
    out.update(kw)
    return out


def run_pose(phase, **kw):
    """On foot, deck in the front hand: phase 0..1 of a two-step cycle."""
    a = 2 * math.pi * phase
    def foot(ph):
        x = 150 * math.cos(ph)
        lift = max(0.0, -math.sin(ph))
        y = GA + 120 * lift ** 0.8
        return x - 10, y, -25 * lift
    lx, ly, lr = foot(a)
    rx, ry, rr = foot(a + math.pi)
    bob = math.cos(2 * a)
    swing = math.cos(a)
    return merge(dict(
        leg_l="ik", leg_r="ik", leg_r_var="straight", att_board=None, att_item="board_bottom",
        ankle_l_x=lx, ankle_l_y=ly, foot_l_rot=lr, ankle_r_x=rx, ankle_r_y=ry, foot_r_rot=rr,
        hip_x=10.0, hip_y=372.0 - 16 * bob, hip_rot=84.0, torso_rot=74.0 + 2 * bob,
        neck_rot=80.0, head_rot=90.0 - 2 * bob,
        ua_l=-70.0 + 10 * swing, fa_l=-8.0 + 8 * swing, hd_l=-95.0, item_rot=28.0,
        ua_r=-90.0 + 55 * swing, fa_r=-20.0 + 50 * swing, hd_r=-10.0 + 45 * swing,
        body_dy=8 * bob), kw)


def hair_rest():
    return {}


# --- the animations --------------------------------------------------------------------
def defs():
    A = {}   # name -> (duration, loop, keys)

    # rolling on the flat: a bob and a crouch, then a kick with the back foot on the street
    lift = dict(hip_x=-2.0, hip_y=376.0, torso_rot=74.0, foot_r_lift=50.0, foot_r_u=-120.0, foot_r_rot=-10.0,
                ua_l=-40.0, fa_l=-10.0, ua_r=-120.0, fa_r=-150.0)
    plant = dict(leg_r="ik", leg_r_var="straight", ankle_r_x=-40.0, ankle_r_y=GA, foot_r_rot=0.0,
                 hip_x=6.0, hip_y=352.0, hip_rot=92.0, torso_rot=68.0, neck_rot=76.0, head_rot=90.0,
                 ua_l=-20.0, fa_l=10.0, hd_l=-10.0, ua_r=-140.0, fa_r=-170.0)
    kick = merge(plant, dict(ankle_r_x=-215.0, ankle_r_y=GA + 4, foot_r_rot=-18.0, hip_x=12.0, hip_y=340.0,
                             torso_rot=64.0, ua_l=-10.0, fa_l=20.0, ua_r=-100.0, fa_r=-120.0))
    A["ride"] = (2.0, True, [
        K(0.0),
        K(0.25, hip_y=350.0, hip_x=-8.0, torso_rot=72.0, neck_rot=78.0, head_rot=88.0, ua_l=-50.0, fa_l=-4.0,
          ua_r=-128.0, fa_r=-158.0, board_y=DECK - 2),
        K(0.5, hip_y=400.0, torso_rot=80.0, head_rot=94.0, ua_l=-74.0, ua_r=-108.0),
        K(0.68, **lift),
        K(0.82, **plant),
        K(1.12, **kick),
        K(1.26, **merge(kick, dict(ankle_r_x=-190.0, ankle_r_y=GA + 80, foot_r_rot=-30.0, hip_y=352.0))),
        K(1.42, **merge(lift, dict(foot_r_lift=30.0, foot_r_u=-140.0, hip_y=366.0))),
        K(1.7, hip_y=402.0, torso_rot=81.0, head_rot=94.0, ua_l=-76.0, fa_l=-34.0, ua_r=-104.0),
        K(2.0)])

    A["run"] = (0.6, True, [K(0.6 * k / 8, **run_pose(k / 8.0)) for k in range(9)])

    # hand the deck down, hop on, roll away
    rel = run_pose(0.25, ua_l=-40.0, fa_l=-30.0, hd_l=-70.0, item_rot=70.0)
    drop = item_board(rel)
    A["run_ride"] = (0.85, False, [
        K(0.0, **run_pose(0.0)),
        K(0.15, **run_pose(0.2, ua_l=-55.0, fa_l=-20.0)),
        K(0.28, **rel),
        K(0.3, **merge(rel, drop, att_item=None, att_board="board_bottom", flip=90.0)),
        K(0.42, **merge(CROUCH, dict(leg_l="ik", leg_r="ik", ankle_l_x=120.0, ankle_l_y=150.0,
                                     ankle_r_x=-130.0, ankle_r_y=140.0, hip_y=440.0, leg_r_var="bent",
                                     board_x=30.0, board_y=DECK + 20, board_rot=-8.0, flip=20.0,
                                     ua_l=10.0, fa_l=40.0, ua_r=-150.0))),
        K(0.5, **merge(CROUCH, dict(board_x=20.0, flip=0.0, att_board="board_side"))),
        K(0.62, hip_y=350.0, torso_rot=70.0, ua_l=-50.0, fa_l=-10.0),
        K(0.85)])

    A["jump"] = (0.45, False, [
        K(0.0), K(0.08, **CROUCH), K(0.16, **POP),
        K(0.3, **merge(TUCK, dict(board_y=80.0, board_rot=6.0, hip_y=410.0, ua_l=10.0, fa_l=48.0))),
        K(0.45, **TUCK)])

    A["mid_air"] = (0.8, True, [
        K(0.0, **TUCK),
        K(0.4, **merge(TUCK, dict(board_y=104.0, board_rot=-1.0, torso_rot=73.0, ua_l=4.0, fa_l=44.0,
                                  ua_r=-150.0, fa_r=-116.0, head_rot=95.0))),
        K(0.8, **TUCK)])

    A["landing_soft"] = (0.3, False, [
        K(0.0, hip_y=346.0, torso_rot=70.0, neck_rot=78.0, ua_l=-30.0, fa_l=10.0, ua_r=-140.0),
        K(0.12, hip_y=356.0, torso_rot=73.0, ua_l=-50.0, fa_l=-10.0),
        K(0.3)])

    A["landing_hard"] = (0.5, False, [
        K(0.0, **merge(CROUCH, dict(hip_y=300.0, ua_l=30.0, fa_l=64.0, ua_r=150.0, fa_r=172.0))),
        K(0.12, **merge(CROUCH, dict(hip_y=268.0, hip_x=10.0, torso_rot=48.0, neck_rot=62.0, head_rot=80.0,
                                     ua_l=0.0, fa_l=30.0, ua_r=170.0, fa_r=200.0, board_y=DECK - 2))),
        K(0.3, hip_y=350.0, torso_rot=68.0, ua_l=-40.0, fa_l=0.0, ua_r=-140.0, fa_r=-170.0),
        K(0.5)])

    # grinds: three stances on the rail
    A["grind_fs"] = (0.8, True, [
        K(0.0, **BALANCE),
        K(0.4, **merge(BALANCE, dict(hip_x=-8.0, hip_y=412.0, torso_rot=83.0, ua_l=4.0, fa_l=14.0,
                                     ua_r=176.0, fa_r=168.0, head_rot=90.0))),
        K(0.8, **BALANCE)])
    fivo = dict(board_rot=14.0, board_x=-34.0, board_y=28.0, hip_x=-58.0, hip_y=376.0, hip_rot=96.0,
                torso_rot=94.0, neck_rot=92.0, head_rot=98.0, ua_l=34.0, fa_l=44.0, hd_l=40.0,
                ua_r=-128.0, fa_r=-150.0, hd_r=-160.0, foot_l_u=120.0, foot_r_u=-170.0)
    A["grind_bs"] = (0.8, True, [
        K(0.0, **fivo),
        K(0.4, **merge(fivo, dict(hip_y=370.0, torso_rot=97.0, ua_l=44.0, fa_l=60.0, ua_r=-120.0))),
        K(0.8, **fivo)])
    nose = dict(board_rot=-13.0, board_x=24.0, board_y=30.0, hip_x=24.0, hip_y=346.0, hip_rot=86.0,
                torso_rot=60.0, neck_rot=70.0, head_rot=86.0, ua_l=-62.0, fa_l=-70.0, hd_l=-80.0,
                ua_r=118.0, fa_r=96.0, hd_r=90.0, foot_l_u=170.0, foot_r_u=-120.0)
    A["grind_side"] = (0.8, True, [
        K(0.0, **nose),
        K(0.4, **merge(nose, dict(hip_y=338.0, torso_rot=57.0, ua_r=126.0, fa_r=110.0, head_rot=82.0))),
        K(0.8, **nose)])

    tricks(A)

    # the crash: a curled tumble that loops, then sprawled on the street
    curl = dict(body_dx=-120.0, body_dy=-175.0, roll_cx=120.0, roll_cy=390.0, hip_x=-10.0, hip_y=330.0, hip_rot=60.0, torso_rot=20.0, neck_rot=0.0,
                head_rot=-10.0, leg_l="fk", leg_r="fk", thigh_l_a=30.0, shin_l_a=-80.0,
                thigh_r_a=20.0, shin_r_a=-95.0, foot_l_rot=-30.0, foot_r_rot=-40.0,
                ua_l=-20.0, fa_l=-110.0, hd_l=-120.0, ua_r=-40.0, fa_r=-120.0, hd_r=-130.0,
                board_world=True, board_x=160.0, board_y=120.0)
    A["death_roll"] = (0.6, True, [
        K(0.0, **merge(curl, dict(body_rot=0.0, board_rot=0.0))),
        K(0.3, **merge(curl, dict(body_rot=-180.0, board_rot=180.0, board_x=-120.0, board_y=200.0,
                                  thigh_l_a=40.0, ua_r=-10.0))),
        K(0.6, **merge(curl, dict(body_rot=-360.0, board_rot=360.0)))])
    flat = dict(body_rot=90.0, body_dy=-296.0, hip_x=0.0, hip_y=360.0, hip_rot=90.0, torso_rot=92.0,
                neck_rot=95.0, head_rot=110.0, leg_l="fk", leg_r="fk", thigh_l_a=-80.0, shin_l_a=-100.0,
                thigh_r_a=-88.0, shin_r_a=-75.0, foot_l_rot=-20.0, foot_r_rot=-10.0,
                ua_l=-78.0, fa_l=-50.0, hd_l=-40.0, ua_r=80.0, fa_r=84.0, hd_r=90.0,
                board_world=True, board_x=400.0, board_y=-88.0, board_rot=180.0)
    A["death_roll_end"] = (0.8, False, [
        K(0.0, **merge(curl, dict(body_rot=0.0, board_rot=0.0))),
        K(0.22, **merge(curl, dict(body_rot=50.0, body_dx=-60.0, body_dy=-250.0, roll_cx=0.0, roll_cy=0.0,
                                   thigh_l_a=-10.0, thigh_r_a=-30.0,
                                   board_x=380.0, board_y=40.0, board_rot=120.0))),
        K(0.42, **merge(flat, dict(body_dy=-280.0, ua_l=-30.0, ua_r=120.0))),
        K(0.56, **merge(flat, dict(thigh_l_a=-70.0, head_rot=118.0))),
        K(0.8, **flat)])

    # the shop: standing with the deck on its tail, hand on top
    A["shop_idle"] = (2.4, True, [
        K(0.0, **STAND),
        K(0.6, **merge(STAND, dict(hip_x=4.0, head_rot=86.0, neck_rot=86.0, torso_rot=84.0))),
        K(1.2, **merge(STAND, dict(hip_x=10.0, hip_y=378.0, head_rot=94.0, ua_r=-112.0))),
        K(1.8, **merge(STAND, dict(hip_x=2.0, head_rot=86.0, neck_rot=86.0, torso_rot=88.0))),
        K(2.4, **STAND)])
    cheer_up = merge(STAND, dict(body_dy=130.0, hip_y=400.0, torso_rot=94.0, neck_rot=96.0,
                                 head_rot=104.0, ankle_l_y=GA + 40, ankle_r_y=GA + 60,
                                 ankle_l_x=80.0, ankle_r_x=-110.0,
                                 ua_l=40.0, fa_l=80.0, hd_l=0.0, item_rot=40.0,
                                 ua_r=110.0, fa_r=96.0, hd_r=90.0))
    A["shop_cheer"] = (1.0, False, [
        K(0.0, **STAND),
        K(0.14, **merge(STAND, dict(hip_y=340.0, torso_rot=74.0, ua_l=-66.0, fa_l=10.0, ua_r=-140.0,
                                    fa_r=-100.0))),
        K(0.34, **cheer_up),
        K(0.5, **merge(cheer_up, dict(body_dy=150.0, ua_r=100.0, fa_r=110.0))),
        K(0.72, **merge(STAND, dict(hip_y=340.0, ua_r=90.0, fa_r=100.0, hd_r=90.0, torso_rot=82.0))),
        K(1.0, **STAND)])
    return A


def tricks(A):
    T = TUCK
    legs_free = dict(leg_l="ik", leg_r="ik", knee_l=1.0, knee_r=1.0)

    def flip_keys(direction, lean):
        kick = merge(T, legs_free, dict(ankle_l_x=230.0, ankle_l_y=220.0, ankle_r_x=-150.0, ankle_r_y=200.0,
                                        board_y=80.0, flip=direction * 60.0), lean)
        return [
            K(0.0, **T),
            K(0.08, **merge(T, dict(foot_l_u=210.0, foot_l_lift=30.0, flip=direction * 5.0), lean)),
            K(0.18, **kick),
            K(0.32, **merge(kick, dict(ankle_l_x=150.0, ankle_l_y=230.0, flip=direction * 260.0,
                                        board_y=90.0))),
            K(0.42, **merge(T, dict(flip=direction * 360.0, board_y=110.0), lean)),
            K(0.6, **merge(T, dict(flip=direction * 360.0)))]

    A["trick_flip"] = (0.6, False, flip_keys(1.0, dict(ua_l=30.0, fa_l=60.0)))
    # the heelflip: legs scissored wide over the turning deck, both arms thrown up
    A["trick_hf"] = (0.6, False, flip_keys(-1.0, dict(torso_rot=98.0, neck_rot=96.0, head_rot=100.0,
                                                      hip_x=-20.0, ua_l=100.0, fa_l=112.0, hd_l=110.0,
                                                      ua_r=118.0, fa_r=130.0, hd_r=130.0,
                                                      ankle_l_x=300.0, ankle_l_y=300.0,
                                                      ankle_r_x=-250.0, ankle_r_y=170.0)))

    # the finger flip: the deck pulled up on end in front of the chest, legs hanging straight
    grab_fg = merge(T, legs_free, dict(ankle_l_x=70.0, ankle_l_y=40.0, ankle_r_x=-80.0, ankle_r_y=60.0,
                                       hip_y=430.0, board_y=420.0, board_x=200.0, board_rot=96.0, grab_l=1.0,
                                       grab_l_u=-40.0, torso_rot=86.0, neck_rot=88.0, head_rot=94.0,
                                       ua_r=150.0, fa_r=170.0))
    A["trick_fg"] = (0.65, False, [
        K(0.0, **T), K(0.12, **grab_fg),
        K(0.34, **merge(grab_fg, dict(flip=200.0, board_rot=100.0))),
        K(0.48, **merge(grab_fg, dict(flip=360.0, grab_l=0.0, board_y=130.0, board_x=0.0, board_rot=0.0))),
        K(0.65, **merge(T, dict(flip=360.0)))])

    imp_base = merge(T, dict(leg_l="ik", ankle_l_x=140.0, ankle_l_y=250.0, leg_r="ik", ankle_r_x=-150.0,
                             ankle_r_y=172.0, board_y=118.0, ua_l=40.0, fa_l=70.0, ua_r=-170.0))
    A["trick_imp"] = (0.6, False, [
        K(0.0, **T), K(0.1, **merge(imp_base, dict(imp=-40.0))),
        K(0.22, **merge(imp_base, dict(imp=-150.0))),
        K(0.34, **merge(imp_base, dict(imp=-270.0))),
        K(0.44, **merge(T, dict(imp=-360.0))),
        K(0.6, **merge(T, dict(imp=-360.0)))])

    star = merge(T, dict(leg_l="fk", leg_r="fk", thigh_l_a=-40.0, shin_l_a=-48.0, thigh_r_a=-140.0,
                         shin_r_a=-132.0, foot_l_rot=10.0, foot_r_rot=-10.0, hip_y=430.0, torso_rot=90.0,
                         neck_rot=92.0, head_rot=96.0, ua_l=40.0, fa_l=52.0, hd_l=55.0, ua_r=140.0,
                         fa_r=128.0, hd_r=125.0, board_y=-20.0, board_rot=8.0))
    A["trick_star"] = (0.6, False, [
        K(0.0, **T), K(0.16, **star),
        K(0.38, **merge(star, dict(ua_l=50.0, ua_r=130.0, board_y=0.0, board_rot=-6.0))),
        K(0.6, **T)])

    TF = merge(T, dict(roll_cy=560.0))
    tight = merge(TF, dict(board_y=150.0, hip_y=380.0, torso_rot=56.0, neck_rot=60.0, head_rot=70.0,
                          grab_l=1.0, grab_l_u=60.0, ua_r=-100.0, fa_r=-40.0))
    A["trick_ff"] = (0.6, False, [
        K(0.0, **TF), K(0.1, **merge(tight, dict(body_rot=-30.0))),
        K(0.22, **merge(tight, dict(body_rot=-150.0))), K(0.34, **merge(tight, dict(body_rot=-270.0))),
        K(0.46, **merge(TF, dict(body_rot=-360.0))), K(0.6, **merge(TF, dict(body_rot=-360.0)))])
    back = merge(tight, dict(torso_rot=84.0, head_rot=110.0, grab_l=0.0, ua_l=120.0, fa_l=130.0,
                             ua_r=150.0, fa_r=160.0))
    A["trick_bf"] = (0.6, False, [
        K(0.0, **TF), K(0.1, **merge(back, dict(body_rot=30.0))),
        K(0.22, **merge(tight, dict(body_rot=150.0, grab_l=0.0, ua_l=60.0, fa_l=90.0))),
        K(0.34, **merge(tight, dict(body_rot=270.0))),
        K(0.46, **merge(TF, dict(body_rot=360.0))), K(0.6, **merge(TF, dict(body_rot=360.0)))])

    bolt = merge(T, dict(board_x=270.0, board_y=300.0, board_rot=78.0, leg_l="ik", ankle_l_x=235.0,
                         ankle_l_y=190.0, leg_r="ik", ankle_r_x=-120.0, ankle_r_y=220.0,
                         grab_l=1.0, grab_l_u=250.0, grab_l_v=-30.0, torso_rot=100.0, neck_rot=100.0,
                         head_rot=104.0, hip_x=-30.0, ua_r=150.0, fa_r=120.0, hd_r=100.0))
    A["trick_blt"] = (0.62, False, [
        K(0.0, **T), K(0.16, **bolt),
        K(0.4, **merge(bolt, dict(board_rot=66.0, ua_r=160.0, fa_r=110.0))),
        K(0.62, **T)])

    fa = merge(T, dict(board_rot=38.0, board_y=170.0, grab_l=1.0, grab_l_u=40.0, torso_rot=112.0,
                       neck_rot=108.0, head_rot=116.0, hip_x=-34.0, ua_r=120.0, fa_r=110.0, hd_r=100.0))
    A["trick_fa"] = (0.6, False, [
        K(0.0, **T), K(0.14, **fa), K(0.42, **merge(fa, dict(board_rot=42.0, ua_r=130.0))), K(0.6, **T)])

    spin_tall = merge(T, dict(board_y=60.0, hip_y=420.0, torso_rot=86.0, ua_l=96.0, fa_l=92.0, hd_l=90.0,
                              ua_r=84.0, fa_r=88.0, hd_r=90.0))
    A["trick_ds"] = (0.6, False, [
        K(0.0, **T), K(0.08, **merge(spin_tall, dict(spin=40.0))),
        K(0.2, **merge(spin_tall, dict(spin=250.0))), K(0.32, **merge(spin_tall, dict(spin=470.0))),
        K(0.44, **merge(T, dict(spin=720.0))), K(0.6, **merge(T, dict(spin=720.0)))])
    cab = merge(T, dict(hip_y=360.0, torso_rot=62.0, ua_l=12.0, fa_l=10.0, hd_l=0.0, ua_r=168.0,
                        fa_r=172.0, hd_r=180.0, board_y=130.0))
    A["trick_fc"] = (0.6, False, [
        K(0.0, **T), K(0.1, **merge(cab, dict(spin=30.0))), K(0.26, **merge(cab, dict(spin=180.0))),
        K(0.42, **merge(cab, dict(spin=330.0))), K(0.6, **merge(T, dict(spin=360.0)))])

    # nose grab: the nose dipped and held, the back leg kicked out behind
    ng = merge(T, dict(board_rot=-30.0, board_y=140.0, grab_l=1.0, grab_l_u=250.0, leg_r="ik",
                       ankle_r_x=-300.0, ankle_r_y=300.0, foot_r_rot=-30.0, torso_rot=52.0, neck_rot=62.0,
                       head_rot=84.0, ua_r=150.0, fa_r=140.0))
    A["trick_ng"] = (0.6, False, [
        K(0.0, **T), K(0.14, **ng), K(0.42, **merge(ng, dict(board_rot=-34.0, ua_r=160.0))), K(0.6, **T)])
    front = [("shoulder_r", 23), ("arm_r", 23), ("hand_r", 23)]
    # tail grab: the tail dropped and held, the front leg kicked out ahead
    tg = merge(T, dict(board_rot=32.0, board_y=170.0, board_x=-20.0, grab_r=1.0, grab_r_u=-230.0,
                       leg_l="ik", ankle_l_x=300.0, ankle_l_y=320.0, foot_l_rot=30.0, hip_y=400.0,
                       torso_rot=100.0, neck_rot=96.0, head_rot=96.0,
                       ua_l=60.0, fa_l=80.0, order=front))
    A["trick_tg"] = (0.6, False, [
        K(0.0, **T), K(0.14, **tg), K(0.42, **merge(tg, dict(board_rot=36.0, ua_l=70.0))),
        K(0.56, **merge(T, dict(order=None))), K(0.6, **T)])


def item_board(p):
    """Where the carried deck is, so the deck on the street can take over from it."""
    q = M.post(K(0.0, **p)[1])
    loc = R.solve(q)
    fig = {"root": R.mat(0, 0, 0), "body": R.mat(0, R.BODY_Y, 0)}
    for name, parent, _o, _l in R.BONES:
        if name in fig:
            continue
        x, y, rot, sx, sy = loc[name]
        fig[name] = R.mul(fig[parent], R.mat(x, y, rot, sx, sy))
    m = fig["item_l"]
    cx, cy = R.apply(m, P.ITEM_HOLD, 0)
    return dict(board_x=cx, board_y=cy, board_rot=R.ang(m[0], m[2]))


HAIR = {
    "zt_dreads_waving": (0.8, True, [(0.0, 10.0, -8.0, 1.0), (0.2, 0.0, 6.0, 1.04), (0.4, -10.0, 8.0, 1.0),
                                     (0.6, 0.0, -6.0, 0.96), (0.8, 10.0, -8.0, 1.0)]),
    "zt_dreads_static": (0.4, False, [(0.0, -6.0, 3.0, 1.0), (0.18, 3.0, -1.0, 1.0), (0.4, 0.0, 0.0, 1.0)]),
}


def hair_timelines(spec):
    dur, loop, keys = spec
    rot = [{"time": t, "angle": a} for t, a, _s, _k in keys]
    shear = [{"time": t, "x": 0, "y": s} for t, _a, s, _k in keys]
    scale = [{"time": t, "x": k, "y": 1} for t, _a, _s, k in keys]
    for lst in (rot, shear, scale):
        for e in lst[:-1]:
            e["curve"] = 0.33
            e["c2"] = 0.0
            e["c3"] = 0.67
            e["c4"] = 1.0
    return {"bones": {"hair": {"rotate": rot, "shear": shear, "scale": scale}}}
